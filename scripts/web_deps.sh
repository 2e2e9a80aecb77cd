# The browser build's libraries, from Debian's source packages, built with emcc into a prefix.
# Sourced by scripts/web; its text is part of the cache key, so changing a recipe rebuilds them.
# Each build_* function takes the unpacked source directory, a scratch build directory and the
# install prefix; everything it prints goes to that library's log.

web_dep_jobs="${LK_WEB_JOBS:-6}"
web_dep_cflags="-O2"

# The desktop's -dev packages whose sources the browser build compiles, in build order.
web_dep_packages=(zlib1g-dev libpng-dev libfreetype-dev libbox2d-dev libsqlite3-dev libsdl2-dev
  libsdl2-ttf-dev libsdl2-image-dev)

web_cmake() {  # SOURCE BUILD PREFIX [cmake args...]
  local src="$1" build="$2" prefix="$3"; shift 3
  emcmake cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="$web_dep_cflags" -DCMAKE_CXX_FLAGS="$web_dep_cflags" "$@"
  cmake --build "$build" -j "$web_dep_jobs"
  cmake --install "$build"
}

# The dfsg source lacks win32/zlib1.rc, which its CMake file wants: the library's files are
# compiled directly.
build_zlib() {
  local src="$1" build="$2" prefix="$3" f
  mkdir -p "$build" "$prefix/lib" "$prefix/include"
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
    inftrees trees uncompr zutil; do
    emcc $web_dep_cflags -DZ_HAVE_UNISTD_H -c "$src/$f.c" -o "$build/$f.o"
  done
  emar rcs "$prefix/lib/libz.a" "$build"/*.o
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
}

build_libpng() {
  web_cmake "$1" "$2" "$3" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_LIBRARY="$3/lib/libz.a" -DZLIB_INCLUDE_DIR="$3/include"
}

# Without FT_REQUIRE_ZLIB FreeType compiles its own copy of zlib, whose inflateInit_ then
# clashes with the real one at the link.
build_freetype() {
  web_cmake "$1" "$2" "$3" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DZLIB_LIBRARY="$3/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$3/include"
}

build_box2d() {
  web_cmake "$1" "$2" "$3" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF
}

# The source package holds the full tree: the amalgamation is made natively, then compiled
# single-threaded (there are no threads in the page).
build_sqlite3() {
  local src="$1" build="$2" prefix="$3"
  mkdir -p "$build" "$prefix/lib" "$prefix/include"
  (cd "$build" && "$src/configure" --disable-tcl >/dev/null && make sqlite3.c sqlite3.h)
  emcc $web_dep_cflags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$build/sqlite3.c" \
    -o "$build/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$build/sqlite3.o"
  cp "$build/sqlite3.h" "$src/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
    cp "$build/sqlite3.h" "$prefix/include/"
}

build_libsdl2() {
  web_cmake "$1" "$2" "$3" -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_THREADS=OFF -DSDL_TEST=OFF
}

build_libsdl2_ttf() {
  web_cmake "$1" "$2" "$3" -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
    -DFREETYPE_LIBRARY="$3/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$3/include/freetype2"
}

build_libsdl2_image() {
  web_cmake "$1" "$2" "$3" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
    -DPNG_LIBRARY="$3/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$3/include" \
    -DZLIB_LIBRARY="$3/lib/libz.a" -DZLIB_INCLUDE_DIR="$3/include"
}
