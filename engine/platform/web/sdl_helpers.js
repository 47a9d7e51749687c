// The page helpers SDL's audio code calls by name: with SDL built from its own source rather
// than Emscripten's copy, nothing else asks the linker for them.
mergeInto(LibraryManager.library, {
  playground_keep_sdl_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  playground_keep_sdl_helpers: function () {},
});
