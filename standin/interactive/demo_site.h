// The stand-in cloud-disk site's description that the program carries (the demo's), so a new
// user sees the whole job without a network or any file beside the program.
#pragma once

#include <string_view>

namespace trenmoor::interactive {

std::string_view bundledSiteDescription();

}  // namespace trenmoor::interactive
