// Bytes from the network into the web display: the request reader fed in
// pieces of the sizes the first bytes choose, then every complete request
// answered, so a head no limit stops and a target no check catches show up.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "http_request_parser.h"
#include "race_snapshot.h"
#include "web_site.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static velmora::web::WebSite* site = [] {
    auto* made = new velmora::web::WebSite();
    made->SetState({std::make_shared<const velmora::RaceSnapshot>(), {}, 1});
    return made;
  }();
  if (size < 1)
    return 0;
  const size_t piece = 1 + data[0] % 64;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  velmora::web::HttpLimits limits;
  limits.MaxHeadBytes = 1024;
  limits.MaxRequestLine = 256;
  limits.MaxHeaderFields = 8;
  velmora::web::HttpRequestParser parser(limits);
  while (!bytes.empty()) {
    velmora::web::ParseState state = parser.Feed(bytes.substr(0, piece));
    bytes.remove_prefix(std::min(piece, bytes.size()));
    while (state == velmora::web::ParseState::Complete) {
      site->Answer(parser.Request());
      state = parser.Reset();
    }
    if (state == velmora::web::ParseState::Failed)
      break;
  }
  return 0;
}
