#pragma once
// The page's URL parameters as a command line for the game's parser, so that the page takes
// the options the desktop executable takes: "?autoplay=1-10&wrong-taps=3&seed=5" is
// "--headless --autoplay 1-10 --wrong-taps 3 --seed 5" (a page's autoplay runs on the virtual
// clock, as the headless one does), "?size=1280x720" is "--size 1280x720". Values are
// percent-decoded. Only these four options make sense in a page; any other parameter is a
// mistake, named in `error` (the parser then judges nothing).

#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> argumentsFromQuery(std::string_view query, std::string& error);
