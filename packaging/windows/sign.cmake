# Authenticode-signs Windows files in place with osslsigncode (SHA-256): programs, installers and
# MSI packages alike. The environment of the build says with what; without a certificate and a
# key it signs nothing and says "unsigned" for each file.
#   K306_SIGN_CERT            the code-signing certificate: a PEM file (with its chain), or the
#                             PKCS#11 URI of the certificate in the token
#   K306_SIGN_KEY             its private key: a PEM file, or, with K306_SIGN_PKCS11_MODULE, the
#                             key's PKCS#11 URI in the token or HSM ("pkcs11:token=…;object=…")
#   K306_SIGN_PKCS11_MODULE   the PKCS#11 module of the token or HSM (the vendor's .so)
#   K306_SIGN_PASS_FILE       a file holding the key's password or the token's PIN
#   K306_SIGN_PASS            the password or PIN itself, when no file holds it
#   K306_SIGN_TIMESTAMP_URL   RFC 3161 timestamp servers (a list, tried in turn): the signature
#                             then stays valid after the certificate expires
# The password never appears on a command line: osslsigncode reads it from the file, or from its
# standard input, which a shell fed from the environment.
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

# A PKCS#11 URI holds semicolons, which would split it in a CMake list: they are escaped.
string(REPLACE ";" "\\;" cert "${cert}")
string(REPLACE ";" "\\;" key "${key}")
set(signer)
set(module "$ENV{K306_SIGN_PKCS11_MODULE}")
if(NOT module STREQUAL "")
  if(NOT EXISTS "${module}")
    message(FATAL_ERROR "K306_SIGN_PKCS11_MODULE: no module at ${module}")
  endif()
  list(APPEND signer -pkcs11module "${module}")
  if(cert MATCHES "^pkcs11:")
    list(APPEND signer -pkcs11cert "${cert}")
  else()
    list(APPEND signer -certs "${cert}")
  endif()
  list(APPEND signer -key "${key}")
else()
  list(APPEND signer -certs "${cert}" -key "${key}")
endif()

# The password: from its file, else through a pipe from the environment, else none.
set(feeder)
if(NOT "$ENV{K306_SIGN_PASS_FILE}" STREQUAL "")
  if(NOT EXISTS "$ENV{K306_SIGN_PASS_FILE}")
    message(FATAL_ERROR "K306_SIGN_PASS_FILE: no file at $ENV{K306_SIGN_PASS_FILE}")
  endif()
  list(APPEND signer -readpass "$ENV{K306_SIGN_PASS_FILE}")
elseif(NOT "$ENV{K306_SIGN_PASS}" STREQUAL "")
  # The shell's printf is built in: the password goes from the environment into the pipe without
  # being any program's argument.
  set(feeder COMMAND sh -c "printf '%s' \"$K306_SIGN_PASS\"")
  list(APPEND signer -readpass -)
endif()

set(timestamp)
set(urls "$ENV{K306_SIGN_TIMESTAMP_URL}")
foreach(url IN LISTS urls)
  list(APPEND timestamp -ts "${url}")
endforeach()

foreach(file IN LISTS FILES)
  get_filename_component(name "${file}" NAME)
  # osslsigncode writes a new file; it replaces the unsigned one only once it is complete.
  file(REMOVE "${file}.signed")
  execute_process(
    ${feeder}
    COMMAND ${osslsigncode} sign ${signer} ${timestamp} -h sha256 -n "calcul K306"
            -i "https://atelierohmique.example/calcul-k306/" -in "${file}" -out "${file}.signed"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # With a pipe, the status is a list, one per command: the signer's is the last.
  list(GET status -1 status)
  if(NOT status EQUAL 0 OR NOT EXISTS "${file}.signed")
    file(REMOVE "${file}.signed")
    message(FATAL_ERROR "signing ${name} failed:\n${output}")
  endif()
  file(RENAME "${file}.signed" "${file}")
  if(timestamp)
    message(STATUS "${name}: signed and timestamped")
  else()
    message(STATUS "${name}: signed")
  endif()
endforeach()
