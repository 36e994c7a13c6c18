// Regular expressions for the tests behind plain functions: <regex> is compiled once, in
// rx.cpp, instead of in every test file that reads a text by a pattern (seconds a file).
#pragma once
#include <string>
#include <vector>

// One match: group k's text (0 the whole match; empty where the group took no part).
struct rx_groups {
    bool found = false;
    std::vector<std::string> str;
    std::vector<bool> matched;   // group k took part in the match
    const std::string& operator[](std::size_t k) const { return str[k]; }
};

// The first match of the ECMAScript pattern in text; each pattern is compiled once.
rx_groups rx_search(const std::string& text, const std::string& pattern);
// The pattern matching the whole text.
rx_groups rx_whole(const std::string& text, const std::string& pattern);
// Every match, in order.
std::vector<rx_groups> rx_all(const std::string& text, const std::string& pattern);
