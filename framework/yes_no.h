#pragma once
// The Y or N questions every program asks in the message window of its screen.
#include <string_view>

#include "framework/runtime.h"
#include "framework/screen.h"

namespace vk {

// How a question waits for its answer; the prompt tone sounds before every key.
enum class AnswerWait {
    kAtCursor,  // the cursor stays where it stands
    kMenuKey,   // as a menu waits, the cursor hidden; the question shown again after every
                // key that does not answer it
};

// Shows the question blinking in the window and waits until Y (true), N or Esc (false)
// answers it; every other key is ignored. Letters count in either case.
bool ask_yes_no(Runtime& rt, const MessageWindow& window, std::string_view question52,
                AnswerWait wait);

}  // namespace vk
