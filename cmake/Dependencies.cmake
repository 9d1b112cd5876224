# Every outside library the system, its tests and its tools link against.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
find_package(GIF REQUIRED)
find_package(CURL REQUIRED)
# The gift share post is signed with libcrypto's MD5.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)

set(JAVA_HOME_HINT "/usr/lib/jvm/java-17-openjdk-amd64")
if(NOT DEFINED ENV{JAVA_HOME} AND EXISTS "${JAVA_HOME_HINT}")
  set(ENV{JAVA_HOME} "${JAVA_HOME_HINT}")
endif()
find_package(Java 17 REQUIRED COMPONENTS Development)
find_package(JNI REQUIRED)
include(UseJava)

# The loopback peers (tests, benchmarks and the headless run) serve HTTP with cpp-httplib,
# which ships a compiled half and feature macros its class layouts depend on.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET GLOBAL cpp-httplib)
if(QV_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(QV_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
