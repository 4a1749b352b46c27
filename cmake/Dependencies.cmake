# Finds the Debian packages the components build on and wraps the ones without a CMake
# config in imported targets.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base xml adv html net)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(EXPAT REQUIRED)
find_package(CURL REQUIRED)
find_package(GTest REQUIRED)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)

# libharu ships no pkg-config file on Debian.
find_path(HPDF_INCLUDE_DIR hpdf.h REQUIRED)
find_library(HPDF_LIBRARY NAMES hpdf REQUIRED)
add_library(hpdf::hpdf UNKNOWN IMPORTED)
set_target_properties(hpdf::hpdf PROPERTIES
    IMPORTED_LOCATION ${HPDF_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${HPDF_INCLUDE_DIR})
target_link_libraries(hpdf::hpdf INTERFACE PNG::PNG ZLIB::ZLIB)

# wxWidgets as one interface target; wx headers are marked as system headers so their
# own warnings do not show up among ours.
add_library(wx::wx INTERFACE IMPORTED)
target_include_directories(wx::wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(wx::wx INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(wx::wx INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(wx::wx INTERFACE ${wxWidgets_LIBRARIES})

# The font docmill embeds, from fonts-freefont-ttf.
find_file(CD_FREESANS FreeSans.ttf PATHS /usr/share/fonts/truetype/freefont REQUIRED NO_DEFAULT_PATH)
# The monospaced font pagesmith draws text lines outside Windows-1252 with, from the same package.
find_file(CD_FREEMONO FreeMono.ttf PATHS /usr/share/fonts/truetype/freefont REQUIRED NO_DEFAULT_PATH)
