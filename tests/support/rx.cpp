// Regular expressions for the tests: the patterns compiled once, the matches as strings.
#include "tests/support/rx.h"

#include <map>
#include <regex>

namespace {
const std::regex& compiled(const std::string& pattern) {
    // Map nodes stay put as patterns are added, so a returned reference stays valid; the iterator
    // in rx_all relies on that while it walks.
    static std::map<std::string, std::regex> cache;
    auto it = cache.find(pattern);
    // A malformed pattern throws std::regex_error here, before anything is stored.
    if (it == cache.end()) it = cache.emplace(pattern, std::regex(pattern)).first;
    return it->second;
}

rx_groups groups_of(const std::smatch& m) {
    rx_groups g;
    g.found = !m.empty();
    for (std::size_t k = 0; k < m.size(); ++k) {
        g.str.push_back(m[k].str());
        // Tells a group that took no part from one that matched nothing: "(a)|b" on "b" gives "b"
        // and "", matched true and false.
        g.matched.push_back(m[k].matched);
    }
    return g;
}
}  // namespace

rx_groups rx_search(const std::string& text, const std::string& pattern) {
    std::smatch m;
    // Without a match the group lists are empty, so check found before indexing.
    return std::regex_search(text, m, compiled(pattern)) ? groups_of(m) : rx_groups{};
}

rx_groups rx_whole(const std::string& text, const std::string& pattern) {
    std::smatch m;
    return std::regex_match(text, m, compiled(pattern)) ? groups_of(m) : rx_groups{};
}

std::vector<rx_groups> rx_all(const std::string& text, const std::string& pattern) {
    std::vector<rx_groups> out;
    for (std::sregex_iterator i(text.begin(), text.end(), compiled(pattern)), e; i != e; ++i)
        out.push_back(groups_of(*i));
    return out;
}
