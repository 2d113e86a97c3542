# The browser build, in place of the desktop ones: Emscripten's own toolchain (emcmake) compiles
# the program to WebAssembly, and the page around it lands in site/ (web/). The tests run in
# headless Chromium through CTest's emulator (tests/web/run-in-browser.py).

# Debian's emcc runs node with its JavaScript parser (node-acorn), which a node that is not
# Debian's own finds only through NODE_PATH.
set(node_path /usr/share/nodejs)
if(DEFINED ENV{NODE_PATH} AND NOT ":$ENV{NODE_PATH}:" MATCHES ":/usr/share/nodejs:")
    string(APPEND node_path ":$ENV{NODE_PATH}")
elseif(DEFINED ENV{NODE_PATH})
    set(node_path $ENV{NODE_PATH})
endif()
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${node_path})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${node_path})

# The layer reports errors as exceptions. The code the browser fetches is kept small: -Os, and
# only the browser's own runtime, which makes no code from text at start-up (no eval).
add_compile_options(-fexceptions $<$<CONFIG:Release>:-Os>)
add_link_options(-fexceptions $<$<CONFIG:Release>:-Os> -sENVIRONMENT=web -sDYNAMIC_EXECUTION=0)

add_subdirectory(sizecalc)
add_subdirectory(platform)
add_subdirectory(ui)
add_subdirectory(web)

include(CTest)
if(BUILD_TESTING)
    # A page has no threads of its own here.
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
    include(cmake/GoogleTestFromSource.cmake)
    add_subdirectory(tests/web)
endif()

# The site as a zip, made by `cpack` (scripts/package web): static files for any web server.
# Packing builds nothing more than the site, which scripts/package builds first: not the tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
install(DIRECTORY ${PROJECT_BINARY_DIR}/site/ DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/data/README-web.txt DESTINATION . RENAME README.txt)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME pombrix)
set(CPACK_PACKAGE_FILE_NAME pombrix-${PROJECT_VERSION}-web)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
