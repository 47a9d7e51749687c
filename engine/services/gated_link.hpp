#pragma once
#include <string>

namespace eng {

// Opens a link that leaves the app (store page, privacy page) only once a grown-up has passed the
// parental gate; until then nothing is opened.
void open_url_behind_gate(const std::string& url);

}  // namespace eng
