# Every library comes from Debian's packages (see packages.txt).
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PANGO REQUIRED IMPORTED_TARGET pangocairo pango fontconfig)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_mixer)
# The window's X properties that SDL leaves in the wrong text form.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
find_path(HTTPLIB_INCLUDE_DIR httplib.h)
