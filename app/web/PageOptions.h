#pragma once

#include "engine/base/Size.h"

#include <string>
#include <vector>

class HostOptions;

/// The program's options as a page takes them from its address, checked by the same table
/// as the command line (HostOptions): `?autoplay&seed=5&frame=1080x1920` is
/// `--autoplay --seed=5 --frame=1080x1920`. A page has no files of its own to name, so the
/// options about files and folders, and the headless run, are refused with the reason.
namespace page_options {

/// The arguments of the address's query (without its `?`): each `name` or `name=value`,
/// split at `&`, percent-decoded (`+` a space), as `--name` or `--name=value`.
std::vector<std::string> argumentsOf(const std::string& query);

/// Why `options` cannot run in a page (an option it has no use for), or empty.
std::string whyRefused(const HostOptions& options);

/// The frame (pixels) of a page whose viewport is `viewport` CSS pixels at `ratio` device
/// pixels to one: `given` when the address names one (`frame`), otherwise the largest frame
/// of `shape` (the game's default, 720 x 1280) that fits the viewport's pixels, so a phone
/// taller than its shape gets that shape's look and the rest of the viewport around it.
engine::Size frameFor(const engine::Size& viewport, float ratio, const engine::Size& shape,
                      const engine::Size* given);

}  // namespace page_options
