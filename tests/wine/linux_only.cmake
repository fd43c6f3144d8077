# The test programs that run on Linux alone, each with its reason: every other
# tst_*.cpp is built for Windows too and runs under Wine, so a new test runs
# there unless it is named here. Reads and filters test_sources (the full paths
# of tests/tst_*.cpp); a name that is no test stops the configure, so the list
# cannot outlive what it excludes.
set(linux_only_tests
  # Real gsettings against a key file: GNOME's settings tool, and its adapter
  # is not built for Windows.
  tst_gsettingswallpaper
  # A stand-in plasmashell on a private D-Bus session bus.
  tst_plasmawallpaper
  # The real xfconfd on a private D-Bus session bus.
  tst_xfcewallpaper
  # The Linux adapters (GSettings, Plasma, XFCE) and the choice among them by
  # XDG_CURRENT_DESKTOP; Windows has one adapter, tested by wine_windowswallpaper.
  tst_wallpaper
  # Resident memory from /proc/self/statm and sysconf, and file dialogs
  # answered through Qt's own widgets, where Windows shows its own.
  tst_longsession
  # Qt's own file dialogs answered by their widgets; on Windows Öppna and Spara
  # show Windows' own dialogs.
  tst_realdialogs
  # Fingers and a pen from an X server of the test's own (the dummy driver),
  # over Unix sockets and fork.
  tst_realtouch
  # SIGKILL and process numbers reused by another program, and the program
  # driven under Xvfb with xdotool; wine_installer ends the Windows program
  # as Task Manager would instead.
  tst_recoverykill)

foreach(name ${linux_only_tests})
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  list(FIND test_sources ${source} found)
  if(found EQUAL -1)
    message(FATAL_ERROR "tests/wine/linux_only.cmake names ${name}, but there is no ${source}")
  endif()
  list(REMOVE_ITEM test_sources ${source})
endforeach()
