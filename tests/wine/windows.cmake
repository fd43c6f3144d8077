# The Windows build's tests, run under Wine by ctest: the project's own tests
# that need no Linux service (desktop settings, signals, mounts, Xvfb) but
# CUPS, which the printing test gets from wine/with-cups.sh, and the
# installer's test, which installs, starts and uninstalls Pensilo.
set(windows_tests tst_accessibility tst_builtinpictures tst_canvas tst_commandbar tst_commandline tst_document
  tst_documentstate tst_drawing tst_figures tst_firstframe tst_form1 tst_gdi tst_hostilepictures
  tst_icocodec tst_input tst_layouttables tst_painteffects tst_pickers tst_pickertables
  tst_picturefile tst_printing tst_recovery tst_renderings tst_snapshotfaults tst_translations
  tst_undo)
list(TRANSFORM windows_tests PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
list(TRANSFORM windows_tests APPEND .cpp)
set(test_sources ${windows_tests})

# Each test program runs under Wine with the Qt and compiler libraries found
# on WINEPATH; run-exe.sh makes a Wine prefix of its own unless WINEPREFIX
# is set (with-wine.sh sets one for a whole ctest run).
get_filename_component(qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
  OUTPUT_VARIABLE libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
  OUTPUT_VARIABLE winpthread OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(libstdcxx_dir "${libstdcxx}" DIRECTORY)
get_filename_component(winpthread_dir "${winpthread}" DIRECTORY)
set(wine_emulator sh ${CMAKE_CURRENT_SOURCE_DIR}/wine/run-exe.sh
  "${qt_prefix}/bin:${libstdcxx_dir}:${winpthread_dir}")

# After the test programs: the tests of the installed program.
function(add_windows_tests)
  set(installer ${CMAKE_BINARY_DIR}/Pensilo-${PROJECT_VERSION}-setup.exe)
  add_test(NAME wine_installer
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/wine/run_installer.sh ${installer} ${PROJECT_SOURCE_DIR})
  # Beside the test programs: it has a Wine prefix and a display of its own.
  set_tests_properties(wine_installer PROPERTIES TIMEOUT 900)
  # The printing test prints through a CUPS server that starts before it:
  # Wine reads the CUPS printers as a program starts, unless another program
  # that did so still runs (the tests run one at a time).
  set_target_properties(tst_printing PROPERTIES CROSSCOMPILING_EMULATOR
    "sh;${CMAKE_CURRENT_SOURCE_DIR}/wine/with-cups.sh;${wine_emulator}")
endfunction()

# The floor of the start-up benchmark under Wine (bench/startup_windows.sh):
# a bare Qt window built the same way.
qt_add_executable(floor_window ${PROJECT_SOURCE_DIR}/bench/floor_window.cpp
  ${PROJECT_SOURCE_DIR}/src/app/FirstFrame.cpp)
target_include_directories(floor_window PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(floor_window PRIVATE Qt6::Widgets)
