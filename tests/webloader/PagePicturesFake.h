#pragma once
// The page's picture functions faked for the native build of the web loader (see the .cpp).

#include <string>
#include <vector>

namespace q2d::test {

// The files handed to the browser's decoder, in order, since the process started (tests clear
// it when they look).
std::vector<std::string>& pageDecodeRequests();

}  // namespace q2d::test
