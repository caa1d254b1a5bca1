// A main() that has waited for the browser (ASYNCIFY) returns to no caller: this
// emscripten drops its exit code and the program never ends. Here its return is awaited
// and passed to exit(), as a returning main does everywhere else.
addOnPostRun(function() {
  if (!Asyncify.currData) return;
  Asyncify.whenDone().then(function(code) {
    try {
      exit(code);
    } catch (e) {
      // exit() unwinds by throwing; that is how it ends the program, not a failure.
      if (!(e instanceof ExitStatus)) throw e;
    }
  });
});
