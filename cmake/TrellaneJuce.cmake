# The JUCE modules are compiled once, into one library that the program
# and every test link. Consumers get the module include paths and definitions
# through the interface of trellane_juce, never the module sources themselves.

pkg_check_modules(TRELLANE_CODECS REQUIRED IMPORTED_TARGET flac vorbisenc vorbisfile vorbis ogg)
pkg_check_modules(TRELLANE_CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(TRELLANE_IMAGES REQUIRED IMPORTED_TARGET libpng libjpeg zlib)

add_library(trellane_juce ${TRELLANE_LIBRARY_KIND})
target_link_libraries(trellane_juce
  PRIVATE
    juce::juce_core
    juce::juce_cryptography
    juce::juce_events
    juce::juce_data_structures
    juce::juce_graphics
    juce::juce_gui_basics
    juce::juce_gui_extra
    juce::juce_opengl
    juce::juce_audio_basics
    juce::juce_audio_devices
    juce::juce_audio_formats
    juce::juce_audio_processors
    juce::juce_audio_utils
  PUBLIC
    PkgConfig::TRELLANE_CODECS
    PkgConfig::TRELLANE_IMAGES
    Threads::Threads
    ${CMAKE_DL_LIBS})

target_include_directories(trellane_juce PRIVATE ${TRELLANE_CURL_INCLUDE_DIRS})

# The framework is compiled with its tree's flags, but unoptimised in the
# Debug trees (the sanitizer runs): optimising its large sources under the
# sanitizers doubles their compile time. Its debug information is the tree's
# line tables, which name every frame of a report; full information (the
# framework's own recommendation for Debug) took an eighth more time to
# compile and made its objects larger to link.
target_compile_options(trellane_juce PRIVATE $<$<CONFIG:Debug>:-O0>)
# Except, under the address sanitizer, the four modules whose inner loops
# its tests spend their time in (text, messages, value trees, pictures and
# their painting): unoptimised, they took two fifths of those tests'
# processor time, which -O1 cuts by about 500 s for some 60 s more compile.
if(TRELLANE_ASAN)
  foreach(module IN ITEMS juce_core juce_events juce_data_structures juce_graphics)
    set_source_files_properties("${JUCE_MODULES_DIR}/${module}/${module}.cpp"
      PROPERTIES COMPILE_OPTIONS "$<$<CONFIG:Debug>:-O1>")
  endforeach()
endif()

# In the Debug trees (the sanitizer runs) the framework reads a header of this
# system before its own, which sends every assertion to a handler that a test
# program installs to fail the test that raised it. The optimised build keeps
# the framework's own settings: its assertions are compiled out.
target_include_directories(trellane_juce PRIVATE $<$<CONFIG:Debug>:${CMAKE_SOURCE_DIR}>)
target_compile_definitions(trellane_juce PUBLIC
  $<$<CONFIG:Debug>:JUCE_APP_CONFIG_HEADER="platform/FrameworkAssertions.h">)

target_compile_definitions(trellane_juce PUBLIC
  JUCE_STANDALONE_APPLICATION=1
  JUCE_MODAL_LOOPS_PERMITTED=1
  JUCE_WEB_BROWSER=0
  JUCE_USE_CURL=1
  NEEDS_CURL=1
  # The web client's library and the thirty it brings (TLS, Kerberos, LDAP,
  # SSH...) are opened at the first web request instead of being loaded and
  # relocated at every start of the program and of each test client.
  JUCE_LOAD_CURL_SYMBOLS_LAZILY=1
  JUCE_PLUGINHOST_VST3=1
  JUCE_PLUGINHOST_VST=0
  JUCE_PLUGINHOST_LADSPA=0
  JUCE_PLUGINHOST_LV2=0
  JUCE_USE_FLAC=1
  JUCE_USE_OGGVORBIS=1
  JUCE_USE_MP3AUDIOFORMAT=1
  JUCE_INCLUDE_PNGLIB_CODE=0
  JUCE_INCLUDE_JPEGLIB_CODE=0
  JUCE_INCLUDE_FLAC_CODE=0
  JUCE_INCLUDE_OGGVORBIS_CODE=0
  JUCE_JACK=1
  JUCE_ALSA=1
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_REPORT_APP_USAGE=0
  JUCE_USE_XRANDR=1
  JUCE_USE_XINERAMA=1
  JUCE_USE_XCURSOR=1)

# Re-export what the modules' interface targets would give a direct consumer.
target_include_directories(trellane_juce INTERFACE
  $<TARGET_PROPERTY:trellane_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(trellane_juce INTERFACE
  $<TARGET_PROPERTY:trellane_juce,COMPILE_DEFINITIONS>)
set_target_properties(trellane_juce PROPERTIES CXX_VISIBILITY_PRESET default)
