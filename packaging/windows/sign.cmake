# Authenticode-signs Windows files in place with osslsigncode, when a code-signing certificate
# and its private key are given as PEM files by the environment variables K306_SIGN_CERT and
# K306_SIGN_KEY (K306_SIGN_PASS: the key's password, if it has one); says "unsigned" otherwise.
# Programs, installers and MSI packages alike, with a SHA-256 digest.
#   cmake -DFILES="a.exe;b.msi" -P sign.cmake
set(cert "$ENV{K306_SIGN_CERT}")
set(key "$ENV{K306_SIGN_KEY}")
if(cert STREQUAL "" OR key STREQUAL "")
  foreach(file IN LISTS FILES)
    get_filename_component(name "${file}" NAME)
    message(STATUS "${name}: unsigned (K306_SIGN_CERT and K306_SIGN_KEY name no certificate)")
  endforeach()
  return()
endif()
find_program(osslsigncode osslsigncode REQUIRED)
set(password)
if(NOT "$ENV{K306_SIGN_PASS}" STREQUAL "")
  set(password -pass "$ENV{K306_SIGN_PASS}")
endif()
foreach(file IN LISTS FILES)
  get_filename_component(name "${file}" NAME)
  # osslsigncode writes a new file; it replaces the unsigned one only once it is complete.
  file(REMOVE "${file}.signed")
  execute_process(
    COMMAND ${osslsigncode} sign -certs "${cert}" -key "${key}" ${password} -h sha256
            -n "calcul K306" -i "https://atelierohmique.example/calcul-k306/"
            -in "${file}" -out "${file}.signed"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    file(REMOVE "${file}.signed")
    message(FATAL_ERROR "signing ${name} failed:\n${output}")
  endif()
  file(RENAME "${file}.signed" "${file}")
  message(STATUS "${name}: signed")
endforeach()
