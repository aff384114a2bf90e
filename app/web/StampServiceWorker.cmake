# Writes SITE/sw.js from TEMPLATE with @VERSION@ the digest of every file the page serves,
# so that any change to the build is a new cache for the phones that kept the old one.
file(GLOB_RECURSE served RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM served sw.js)
list(SORT served)
set(digests "")
foreach(file IN LISTS served)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
endforeach()
string(SHA256 VERSION "${digests}")
string(SUBSTRING ${VERSION} 0 16 VERSION)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
