# The first HTML window: Brellum's start-up followed by a window with an
# HTML view showing a local page, beside a bare Qt WebEngine program that
# shows the same page; timed as whole processes by bench_htmlwindow.
if(TARGET brellum-webengine)
  find_package(Qt6 6.4 QUIET COMPONENTS WebEngineWidgets)
  set(_page ${CMAKE_SOURCE_DIR}/tests/fakeservice/data/pages/getnews.html)
  add_executable(bench_htmlwindow_brellum htmlwindow_brellum.cpp)
  target_link_libraries(bench_htmlwindow_brellum PRIVATE brellum_core)
  target_compile_definitions(bench_htmlwindow_brellum PRIVATE
    PAGE_FILE="${_page}" PLUGIN_FOLDER="$<TARGET_FILE_DIR:brellum-webengine>")
  add_dependencies(bench_htmlwindow_brellum brellum-webengine)
  add_executable(bench_htmlwindow_bare htmlwindow_bare.cpp)
  target_link_libraries(bench_htmlwindow_bare PRIVATE Qt6::WebEngineWidgets)
  target_compile_definitions(bench_htmlwindow_bare PRIVATE PAGE_FILE="${_page}")
  add_executable(bench_htmlwindow htmlwindow.cpp)
  target_compile_definitions(bench_htmlwindow PRIVATE
    HTML_BRELLUM="$<TARGET_FILE:bench_htmlwindow_brellum>"
    HTML_BARE="$<TARGET_FILE:bench_htmlwindow_bare>"
    BRELLUM_START="$<TARGET_FILE:bench_startup_brellum>")
  add_dependencies(bench_htmlwindow bench_htmlwindow_brellum bench_htmlwindow_bare bench_startup_brellum)
endif()
