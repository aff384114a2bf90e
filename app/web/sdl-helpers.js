// SDL 2.26's emscripten backend calls these from its inline JavaScript (the audio device's
// start, resumed at the first touch, and its call-backs); emscripten links them only for its
// own SDL port, which is not used (it downloads at build time).
mergeInto(LibraryManager.library, {
  brimble_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  brimble_sdl_helpers: function () {},
});
