/*
 * Test delegates that turn the callbacks of nests and eggs into lists and counters, which a test
 * reads after stepping frames. They keep bare pointers and never follow them, so a forward
 * declaration of NestSprite is enough.
 */
#pragma once

#include "gameplay/EggDelegate.h"
#include "gameplay/NestDelegate.h"

#include <vector>

class NestSprite;

/// Keeps every nest event, in order.
class NestRecorder : public NestDelegate {
public:
    void onNestPassed(NestSprite* nest) override { passed.push_back(nest); }
    void onNestDisable(NestSprite* nest) override { disabled.push_back(nest); }

    std::vector<NestSprite*> passed;
    std::vector<NestSprite*> disabled;
};

/// Keeps every egg event, in order.
class EggRecorder : public EggDelegate {
public:
    void onEggWillDie() override { ++willDie; }
    void onEggDidDie() override { ++died; }
    void onEggOnNest(NestSprite* nest) override { landedOn.push_back(nest); }

    int willDie = 0;
    int died = 0;
    std::vector<NestSprite*> landedOn;
};
