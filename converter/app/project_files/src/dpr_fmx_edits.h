// The FMX edits of a Delphi program, read as Pascal: its forms unit becomes
// FMX.Forms and its task-bar statement, which FMX's application lacks, a
// comment. Both look at code only: a comment or a string keeps its text.
#pragma once

#include <string>

namespace vexa::app {

// Each unit "Forms", "Vcl.Forms" or "QForms" that a uses clause of the code
// names alone and follows with a comma becomes "FMX.Forms", wherever it
// stands on its line (after a blank, a tab, a comma or at the line's start).
// The blank before it goes with it ("  Vcl.Forms," becomes " FMX.Forms,")
// unless the keyword or a name stands right before that blank
// ("uses Forms," becomes "uses FMX.Forms,"). True when one was found; only
// then is the file rewritten.
bool Dpr_UseFmxForms(const std::string& path);

// Each statement "Application.MainFormOnTaskbar := True;" of the code (any
// case, blanks or line breaks between its tokens, a unit name before
// "Application" with it) becomes "//** Application.MainFormOnTaskbar :=
// True;". What follows it on its line stays on that line when it is only
// blanks and comments closed there; other code after it (the rest of a
// program written on one line) goes on to a line of its own, where the "//"
// comment leaves it code. True when one was found; only then is the file
// rewritten.
bool Dpr_CommentMainFormOnTaskbar(const std::string& path);

}  // namespace vexa::app
