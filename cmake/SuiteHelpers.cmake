# suite_add_layer(NAME DIR LIBS...): a static library of every .cpp in DIR except the
# program's entry point, AppMain.cpp (not main.cpp: it would clash with Main.cpp on a
# file system that ignores case).
function(suite_add_layer name)
  cmake_parse_arguments(L "" "" "LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
                                     ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER _src EXCLUDE REGEX "/AppMain\\.cpp$")
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_LIBS})
endfunction()

# suite_add_program(NAME LAYER): the executable from AppMain.cpp, linked to its layer.
function(suite_add_program name layer)
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/AppMain.cpp)
  target_link_libraries(${name} PRIVATE ${layer})
  # A disk's runtime lies beside the program. DT_RPATH rather than RUNPATH: it also
  # serves the libraries' own dependencies and the plugins Qt opens; where the folder
  # is missing, the machine's libraries are used.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
                        BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "$ORIGIN/runtime/lib")
  target_link_options(${name} PRIVATE "LINKER:--disable-new-dtags")
  install(TARGETS ${name} RUNTIME DESTINATION bin)
endfunction()

# suite_add_test(NAME SOURCES... LIBS...): one Qt Test executable registered with CTest,
# run without a display and with SDL's dummy audio device.
function(suite_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # Tests drive SDL directly (virtual game controllers, the audio subsystem's state).
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS} testsupport PkgConfig::SDL2MIXER)
  target_compile_definitions(${name} PRIVATE
      SUITE_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
      SUITE_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;QT_LOGGING_RULES=qt.qpa.*=false;${T_ENV}"
      TIMEOUT 300)
endfunction()

# suite_add_test_folder(LIBS...): every tst_*.cpp of the current folder becomes a test.
function(suite_add_test_folder)
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(_t ${_tests})
    get_filename_component(_n ${_t} NAME_WE)
    suite_add_test(${_n} SOURCES ${_t} LIBS ${ARGN})
  endforeach()
endfunction()
