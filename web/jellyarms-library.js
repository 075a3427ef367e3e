// SDL2's JavaScript (its EM_ASM blocks) calls two of emscripten's library functions without being
// able to declare them: autoResumeAudioContext (browsers keep audio off until the first touch or
// click; this resumes it then) and dynCall (its timers and audio callbacks). This entry pulls both
// into the link.
mergeInto(LibraryManager.library, {
  jellyarms_sdl_needs__deps: ['$autoResumeAudioContext', '$dynCall'],
  jellyarms_sdl_needs: function () {}
});
