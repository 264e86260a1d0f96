// The pointer and keys of an X server pressed through its XTest extension
// from this process, for the words of the pointer tool (xdotool) a test
// uses most: "mousemove", "click", "mousedown", "mouseup", "key",
// "keydown", "keyup" and "type", chained as the tool chains them.  A
// program started for each step cost more than the step: a person's road
// through a window is hundreds of them.
#pragma once

#include <string>
#include <vector>

namespace qtest {

enum class FakeInput { done, failed, not_handled };

// Sends the input the words say to the X server of display (the
// environment's DISPLAY when empty), as the pointer tool would, and waits
// until the server has taken it.  not_handled, with nothing sent, for words
// this does not know (another command, an option such as
// "--clearmodifiers", a key the keyboard map does not hold): the caller
// runs the tool for those.
FakeInput fake_input(const std::string &display, const std::vector<std::string> &words);

}  // namespace qtest
