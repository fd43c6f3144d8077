# The Windows build's tests, run under Wine by ctest: the project's own tests
# but those that need a Linux service (desktop settings, D-Bus, signals, /proc,
# an X server), named with their reasons in linux_only.cmake; CUPS the printing
# test gets from wine/with-cups.sh. Then the installer's test, which installs,
# starts and uninstalls Pensilo.
include(${CMAKE_CURRENT_LIST_DIR}/linux_only.cmake)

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
  # Printing where no printer is installed: a prefix of its own, and no CUPS
  # server to find.
  add_test(NAME tst_printing_noprinter
    COMMAND env -u WINEPREFIX CUPS_SERVER=/nonexistent/cups.sock
      sh ${CMAKE_CURRENT_SOURCE_DIR}/wine/with-wine.sh ${wine_emulator}
      $<TARGET_FILE:tst_printing> "printingFails:no printer")
  set_tests_properties(tst_printing_noprinter PROPERTIES FAIL_REGULAR_EXPRESSION "SKIP|FAIL")
  # Saving where the system refuses needs a folder and a file locked from outside.
  set_target_properties(tst_picturefile PROPERTIES CROSSCOMPILING_EMULATOR
    "sh;${CMAKE_CURRENT_SOURCE_DIR}/wine/with-locked.sh;${wine_emulator}")
endfunction()

# The floor of the start-up benchmark under Wine (bench/startup_windows.sh):
# a bare Qt window built the same way.
qt_add_executable(floor_window ${PROJECT_SOURCE_DIR}/bench/floor_window.cpp
  ${PROJECT_SOURCE_DIR}/src/app/FirstFrame.cpp)
target_include_directories(floor_window PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(floor_window PRIVATE Qt6::Widgets)
