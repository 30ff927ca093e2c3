# Cross-compiling Pavolta for 64-bit ARM Linux with Debian's cross compilers and the arm64
# libraries of the machine's multiarch folders (dpkg --add-architecture arm64); scripts/arm64.sh
# passes it to CMake. Programs the build runs (the asset generator, the level tool) are arm64
# ones, run by the emulator given as CMAKE_CROSSCOMPILING_EMULATOR.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# Libraries and headers are arm64 ones; the tools that run during the build (sh, gzip) are this
# machine's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# pkg-config answers for the arm64 libraries only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
