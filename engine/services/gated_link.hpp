#pragma once
#include <functional>
#include <string>

namespace eng {

// Opens a link that leaves the app (store page, privacy page) only once a grown-up has passed the
// parental gate; until then nothing is opened.
// `cannot_open` runs when the gate was passed but the system could not open the link, so the
// game can say so on screen instead of failing without a word.
void open_url_behind_gate(const std::string& url, std::function<void()> cannot_open = {});

}  // namespace eng
