# Writes the service worker from its template: the list of files it caches and a digest of their
# contents, which names the cache. Run with -DSITE= -DFILES= -DLISTED= -DTEMPLATE= -DOUTPUT=:
# FILES separated by commas, and LISTED a file naming more of them, one a line.
string(REPLACE "," ";" FILES "${FILES}")
if(LISTED)
  file(STRINGS ${LISTED} listed_files)
  list(APPEND FILES ${listed_files})
endif()
set(contents "")
set(file_list "")
foreach(file ${FILES})
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND contents "${file} ${digest}\n")
  string(APPEND file_list "  './${file}',\n")
endforeach()
string(SHA256 K306_SITE_DIGEST "${contents}")
string(SUBSTRING ${K306_SITE_DIGEST} 0 16 K306_SITE_DIGEST)
set(K306_CACHED_FILES "  './',\n${file_list}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
