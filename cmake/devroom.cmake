# Generates the development room's CA and a server certificate for
# localhost / 127.0.0.1 into the build tree. Nothing private is committed.
set(DEVROOM_DIR "${CMAKE_BINARY_DIR}/devroom")
set(DEVROOM_CA_CERT "${DEVROOM_DIR}/ca.pem")
set(DEVROOM_CA_KEY "${DEVROOM_DIR}/ca.key")
set(DEVROOM_SERVER_CERT "${DEVROOM_DIR}/server.pem")
set(DEVROOM_SERVER_KEY "${DEVROOM_DIR}/server.key")
# A second, unrelated CA and a server certificate it signed, for tests that
# must see a foreign peer rejected.
set(DEVROOM_FOREIGN_CA_CERT "${DEVROOM_DIR}/foreign-ca.pem")
set(DEVROOM_FOREIGN_SERVER_CERT "${DEVROOM_DIR}/foreign-server.pem")
set(DEVROOM_FOREIGN_SERVER_KEY "${DEVROOM_DIR}/foreign-server.key")

find_program(OPENSSL_CLI openssl REQUIRED)

function(_devroom_ca prefix subject)
  execute_process(
    COMMAND ${OPENSSL_CLI} req -x509 -newkey rsa:2048 -sha256 -days 3650 -nodes
            -keyout "${DEVROOM_DIR}/${prefix}ca.key" -out "${DEVROOM_DIR}/${prefix}ca.pem"
            -subj "/CN=${subject}"
            -addext "basicConstraints=critical,CA:TRUE"
            -addext "keyUsage=critical,keyCertSign,cRLSign"
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not generate ${subject}")
  endif()
endfunction()

function(_devroom_server prefix)
  set(d "${DEVROOM_DIR}")
  file(WRITE "${d}/${prefix}server.ext"
       "basicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\nsubjectAltName=DNS:localhost,IP:127.0.0.1\n")
  execute_process(
    COMMAND ${OPENSSL_CLI} req -newkey rsa:2048 -sha256 -nodes
            -keyout "${d}/${prefix}server.key" -out "${d}/${prefix}server.csr" -subj "/CN=localhost"
    RESULT_VARIABLE rc1 OUTPUT_QUIET ERROR_QUIET)
  execute_process(
    COMMAND ${OPENSSL_CLI} x509 -req -sha256 -days 3650 -in "${d}/${prefix}server.csr"
            -CA "${d}/${prefix}ca.pem" -CAkey "${d}/${prefix}ca.key" -CAcreateserial
            -extfile "${d}/${prefix}server.ext" -out "${d}/${prefix}server.pem"
    RESULT_VARIABLE rc2 OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc1 EQUAL 0 OR NOT rc2 EQUAL 0)
    message(FATAL_ERROR "could not generate the ${prefix}server certificate")
  endif()
endfunction()

if(NOT EXISTS "${DEVROOM_SERVER_CERT}" OR NOT EXISTS "${DEVROOM_FOREIGN_SERVER_CERT}")
  file(MAKE_DIRECTORY "${DEVROOM_DIR}")
  _devroom_ca("" "Morvask Development Room CA")
  _devroom_server("")
  _devroom_ca("foreign-" "Foreign Test CA")
  _devroom_server("foreign-")
  file(CHMOD "${DEVROOM_CA_KEY}" "${DEVROOM_SERVER_KEY}" "${DEVROOM_FOREIGN_SERVER_KEY}"
       PERMISSIONS OWNER_READ OWNER_WRITE)
endif()
