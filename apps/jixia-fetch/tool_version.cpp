/*
 * Builds the --version text from the build's version and the libcurl, TLS and PCRE2 versions that
 * the libraries report at run time.
 */
#include "apps/jixia-fetch/tool_version.h"

#include <curl/curl.h>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "jixia/config.h"

namespace jixia::fetch_tool {

std::string VersionText() {
  std::string text = std::string("jixia-fetch ") + config::kVersion + "\n";
  const curl_version_info_data* curl = curl_version_info(CURLVERSION_NOW);
  text += std::string("libcurl ") + curl->version + "\n";
  // ssl_version is null in a libcurl built without TLS.
  text += std::string("TLS ") + (curl->ssl_version ? curl->ssl_version : "none") + "\n";
  char pcre2[64] = "";
  pcre2_config(PCRE2_CONFIG_VERSION, pcre2);
  text += std::string("PCRE2 ") + pcre2 + "\n";
  return text;
}

}  // namespace jixia::fetch_tool
