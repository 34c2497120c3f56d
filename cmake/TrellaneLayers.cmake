# The system's own libraries, lowest layer first. Each library states in DEPS
# every library whose folders its sources include; a lower layer never
# includes a higher one, and the link graph has no cycle. The folders are
# layers too: a top-level folder holds one library, or libraries side by side
# on one layer (host/), or a stack of libraries that nothing outside comes
# between (runtime/: engine, controls, rack; debugger/ with its views;
# designer/), and the sub-folders of one library never include each other
# both ways. tools/check-includes.sh (run by the test command) holds every
# library to its DEPS and the folders to their order.

# Folders, dynamic libraries and other operating-system services.
trellane_library(trellane_platform DIRS platform)
# The display flush asks the framework for its X declarations, which the
# shared precompiled header leaves out (platform/DisplayFlush.cpp).
set_source_files_properties(platform/DisplayFlush.cpp TARGET_DIRECTORY trellane_platform
                            PROPERTIES SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
# The display check opens the X display itself, before the framework has
# loaded its own windowing library; the X headers' macros stay out of the
# other sources' batch.
target_link_libraries(trellane_platform PRIVATE X11)
set_source_files_properties(platform/DisplayCheck.cpp TARGET_DIRECTORY trellane_platform
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

# Process logger, services interface and the other shell services that every
# designer component reaches.
trellane_library(trellane_services DIRS services DEPS trellane_platform)

# The embedded Java engine: JVM start-up, JNI access, class loading, native
# registration, the record of objects that Java reaches and the process flags
# it reads.
trellane_library(trellane_engine DIRS runtime/engine DEPS trellane_platform)
include(cmake/TrellaneNatives.cmake)

# The host's low parts, side by side on the platform alone (host/): the
# cross-thread update queue, the SVG drawable cache and the GIF frame loader;
# the audio path's own pieces (sample buffers, the resampler, the engine's
# block clock and the sound mixer with its thumbnail cache); and the dialog
# frame, message dialogs, list widgets and look and feel.
trellane_library(trellane_host_engine DIRS host/engine DEPS trellane_platform)
trellane_library(trellane_host_audio DIRS host/audio DEPS trellane_platform)
trellane_library(trellane_host_ui DIRS host/ui host/dialogs DEPS trellane_platform)
# A dialog's window is raised above other programs' windows through the X
# server directly; the X headers' macros stay out of the other sources' batch.
target_link_libraries(trellane_host_ui PRIVATE X11)
# The program's own faces read their font files with FreeType, found through
# fontconfig (host/ui/FontFileTypeface).
pkg_check_modules(TRELLANE_FONTS REQUIRED IMPORTED_TARGET freetype2 fontconfig)
target_link_libraries(trellane_host_ui PRIVATE PkgConfig::TRELLANE_FONTS)
set_source_files_properties(host/ui/WindowRaise.cpp TARGET_DIRECTORY trellane_host_ui PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# It reads the framework's window system class, which only the X headers
# declare: compiled on its own, without the shared framework header.
set_source_files_properties(host/ui/WindowPaint.cpp TARGET_DIRECTORY trellane_host_ui
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)

# Runtime panel controls: skins and the shared resource store, the control
# base with the small interfaces through which a control reaches its module
# and its rack, and the panel controls. Nothing here knows the rack.
trellane_library(trellane_controls DIRS runtime/controls DEPS trellane_host_ui trellane_host_engine trellane_engine trellane_platform)

# The rack: modules and Java modules, cabinets and their manager, cables,
# busses, the jacks and multi-jacks that cables and busses join, and the
# native bodies of the Java controls, which find a control's module in the
# rack (runtime/rack/natives).
trellane_library(trellane_rack DIRS runtime/rack DEPS trellane_controls trellane_host_audio trellane_host_ui trellane_host_engine trellane_engine trellane_platform)

# The web client, its login window and the web-side stores. The web
# service's base addresses and the program's client id and secret are build
# settings, each of which an environment variable of the same name overrides;
# the keys of the shared login-info file are build settings too.
set(TRELLANE_WEB_PRODUCTION_URL "https://api.ombrix.com" CACHE STRING "Base address of the web service")
set(TRELLANE_WEB_STAGING_URL "https://staging-api.ombrix.com" CACHE STRING "Base address of the web service's test server")
set(TRELLANE_WEB_CLIENT_ID "" CACHE STRING "Client id of the program's registration with the web service")
set(TRELLANE_WEB_CLIENT_SECRET "" CACHE STRING "Client secret of the program's registration with the web service")
set(TRELLANE_SHARED_LOGIN_USER_KEY "TrellaneSharedUserLogin" CACHE STRING "Key of the user-area shared login-info file")
set(TRELLANE_SHARED_LOGIN_MACHINE_KEY "TrellaneSharedMachineLogin" CACHE STRING "Key of the machine-level shared login-info file")
set(TRELLANE_WEB_REVIEW_CACHE_LIMIT 200 CACHE STRING "Number of products' review answers the web client keeps")
# The maker's web site, which the host's about box links to (prefs/hostpages).
set(TRELLANE_SITE_URL "https://www.ombrix.com" CACHE STRING "Address of the maker's web site that the host's about box links to")
# The host main component's online user guide, and the key under which it
# enciphers the web account's access token in the host settings file.
set(TRELLANE_USER_GUIDE_URL "https://docs.ombrix.com/ombrix-modular-user-guide" CACHE STRING "Address of the host's online user guide")
set(TRELLANE_HOST_SETTINGS_KEY "pelt_quorn" CACHE STRING "Key of the access token stored in the host settings file")
trellane_library(trellane_web DIRS web DEPS trellane_host_ui trellane_services trellane_platform)
target_compile_definitions(trellane_web PRIVATE
  TRELLANE_WEB_PRODUCTION_URL="${TRELLANE_WEB_PRODUCTION_URL}"
  TRELLANE_WEB_STAGING_URL="${TRELLANE_WEB_STAGING_URL}"
  TRELLANE_WEB_CLIENT_ID="${TRELLANE_WEB_CLIENT_ID}"
  TRELLANE_WEB_CLIENT_SECRET="${TRELLANE_WEB_CLIENT_SECRET}"
  TRELLANE_SHARED_LOGIN_USER_KEY="${TRELLANE_SHARED_LOGIN_USER_KEY}"
  TRELLANE_SHARED_LOGIN_MACHINE_KEY="${TRELLANE_SHARED_LOGIN_MACHINE_KEY}"
  TRELLANE_WEB_REVIEW_CACHE_LIMIT=${TRELLANE_WEB_REVIEW_CACHE_LIMIT})

# The host's settings (preferences, settings file, log files and the logging
# switch), preset records, the preset database with its scanner thread,
# collection imports and module presets (prefs/presetdb), and the host's
# preference pages with their panel and the about box (prefs/hostpages),
# which stand on the preset database.
trellane_library(trellane_prefs DIRS prefs DEPS trellane_web trellane_host_ui trellane_host_audio trellane_rack trellane_controls trellane_engine trellane_services trellane_platform)
target_compile_definitions(trellane_prefs PRIVATE TRELLANE_SITE_URL="${TRELLANE_SITE_URL}")

# Designer UI toolkit: panes, widgets, trees, lists, look and feel and helpers.
# Of the services it uses only the process logger: what a pane or a tree item
# asks of the application it asks through the toolkit's own interfaces, which
# the components above implement.
trellane_library(trellane_ui DIRS ui DEPS trellane_host_ui trellane_services trellane_platform)
# Modal windows are restacked, detached panes' windows marked as the main
# window's, and input left in the display library's queue handed to the loop,
# through the X server directly; the X headers' macros stay out of the other
# sources' batch.
target_link_libraries(trellane_ui PRIVATE X11)
set_source_files_properties(ui/helpers/ModalWindowStacking.cpp ui/panes/DetachedWindowOwner.cpp ui/helpers/HeldLoopInput.cpp TARGET_DIRECTORY trellane_ui
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The held-input watcher reaches the framework's own display connection, whose
# declarations come only with the X headers: it is built without the shared
# precompiled framework header.
set_source_files_properties(ui/helpers/HeldLoopInput.cpp TARGET_DIRECTORY trellane_ui PROPERTIES SKIP_PRECOMPILE_HEADERS ON)

# Module objects for Java beside the panel controls: the plug-in host and its
# editor window, the on-screen keyboard, the viewport and the canvas.
trellane_library(trellane_objects DIRS objects DEPS trellane_host_audio trellane_rack trellane_controls trellane_ui trellane_host_ui trellane_engine trellane_platform)

# The test client's preset manager: the current rack preset, the lists of
# the shared preset database with their search, menus and questions, and the
# rack preset file written from the rack and read back into it.
trellane_library(trellane_preset_manager DIRS presetmanager DEPS trellane_prefs trellane_web trellane_rack trellane_controls trellane_host_ui trellane_engine trellane_platform)

# The test client's preset browser over the preset manager: the drop list
# with its search header, category and preset list models, and the save
# preset window. It holds no preset data; the manager reaches it through its
# PresetBrowser interface.
trellane_library(trellane_preset_browser DIRS presetbrowser DEPS trellane_preset_manager trellane_prefs trellane_rack trellane_controls trellane_host_ui trellane_engine trellane_platform)

# The test client's QWERTY keyboard window over the rack: the on-screen
# keyboard in a framed dialog, played from the computer keyboard. It asks the
# X server for the layout's key characters (a fixed US table without one).
trellane_library(trellane_keyboard_window DIRS keyboardwindow DEPS trellane_preset_manager trellane_objects trellane_rack trellane_controls trellane_ui trellane_host_ui trellane_engine trellane_platform)
target_link_libraries(trellane_keyboard_window PRIVATE X11)
# The X headers' macros (KeyPress, Bool, ...) stay out of the other sources' batch.
set_source_files_properties(keyboardwindow/QJXKeyNames.cpp TARGET_DIRECTORY trellane_keyboard_window PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

# The host application's pieces around its rack, which this program reaches
# from tests and the API only: the toolbar items and their factory, the
# pop-up slider, the built-in input/output module, the OpenGL texture
# manager, the zoomable rack viewport and the main component that holds
# them with the rack and the library.
trellane_library(trellane_host_main DIRS hostmain DEPS trellane_preset_manager trellane_objects trellane_prefs trellane_web trellane_rack trellane_controls trellane_host_ui trellane_host_engine trellane_engine trellane_services trellane_platform)
target_compile_definitions(trellane_host_main PRIVATE
  TRELLANE_USER_GUIDE_URL="${TRELLANE_USER_GUIDE_URL}"
  TRELLANE_HOST_SETTINGS_KEY="${TRELLANE_HOST_SETTINGS_KEY}")

# The host's library browser beside its rack: the library panel with its
# category stack, tiles, tables and search header, the audio preview strip,
# the tag editor and the save-cabinet dialog, which the rack opens through its
# hook. They read the product catalog of the web client; the panel is reached
# from tests and the API only.
trellane_library(trellane_library_browser DIRS librarybrowser DEPS trellane_host_main trellane_objects trellane_prefs trellane_web trellane_rack trellane_controls trellane_host_audio trellane_host_ui trellane_host_engine trellane_engine trellane_services trellane_platform)

# The callback operations the native library calls, generated from the natives
# table: each calls the native body of its row, so this library stands above
# every library that holds a body. A library that comes to hold bodies joins
# its DEPS. The program installs the operations at start-up
# (InstallOmbrixCallbacks).
trellane_library(trellane_callbacks DIRS callbacks DEPS trellane_objects trellane_rack trellane_controls trellane_engine trellane_platform)
target_sources(trellane_callbacks PRIVATE "${TRELLANE_GENERATED_DIR}/OmbrixCommonOperations.cpp")
add_dependencies(trellane_callbacks trellane_natives_generated)

# The debugger's connection, its class cache and the test client's message
# channel. The browse info of the code editor reads the class cache, so this
# library stands below the editor.
trellane_library(trellane_debugger DIRS debugger DEPS trellane_ui trellane_services trellane_platform)

# The debugger's windows: the output pane with its debugging tabs, the
# threads view and the variables trees.
trellane_library(trellane_debugger_views DIRS debugger/views DEPS trellane_debugger trellane_ui trellane_services trellane_platform)

# The Java text core and the code editor: the document of tagged lines, the
# tokenizer, token lines and cursor, browse info and the source parser.
trellane_library(trellane_editor DIRS editor DEPS trellane_debugger trellane_ui trellane_services trellane_platform)

# The designer's side of every control: the control tree and its panel copy,
# the change roads and undo, linking, validation, restoring, the control
# factory, the control's generated Java lines, and the property panel with its
# rows.
trellane_library(trellane_designer_controls DIRS designer/controls DEPS trellane_rack trellane_controls trellane_ui trellane_host_ui trellane_services trellane_platform)

# The designer's dialogs: the module's background, extra resources and extra
# files, the preferences window with its pages, the about box and the test
# client's tempo window.
trellane_library(trellane_designer_dialogs DIRS designer/dialogs DEPS trellane_prefs trellane_web trellane_designer_controls trellane_controls trellane_engine trellane_ui trellane_host_ui trellane_services trellane_platform)

# The module under design: its property tree and controls, the generator of
# the module's Java class around the author's own sections, and its
# collaborators: the selection, the stacking order, duplication and linking,
# and the project file's reader and writer.
trellane_library(trellane_designer_module DIRS designer/module DEPS trellane_designer_dialogs trellane_objects trellane_host_audio trellane_designer_controls trellane_editor trellane_rack trellane_controls trellane_engine trellane_ui trellane_services trellane_platform)
include(cmake/TrellaneTestSignals.cmake)
# The host's input/output panel, made by the host application's library.
trellane_builtin_module(IOPanel tools/iopanel/IOPanelModuleGen.cpp hostmain/java trellane_host_main)

# The skin editor: skin templates turned into property rows, a live preview
# of the runtime control, and the skin project and skin files it saves.
trellane_library(trellane_skin_editor DIRS designer/skineditor DEPS trellane_designer_controls trellane_rack trellane_controls trellane_ui trellane_host_ui trellane_services trellane_platform)

# Source pane, Java tool launching and the SDK's programming-interface tables.
# The pane holds the module's code editor; its source sync (ModuleSourceSync)
# follows the module and its controls and keeps their lines in step, and its
# debug session keeps the breakpoints and the debugger's stop, so it stands
# above the module, the controls and the debugger.
trellane_library(trellane_source DIRS source DEPS trellane_designer_module trellane_designer_controls trellane_editor trellane_debugger trellane_controls trellane_ui trellane_services trellane_platform)

# Application object, main window and the central controller with its
# collaborators: the test-mode road with the pipe's ends, the designer's audio
# and the debugger's queries. The key under
# which the designer's settings file keeps the account password and access
# token: files written under one key can only be read under the same key.
set(TRELLANE_SETTINGS_CIPHER_KEY "OnTrelvaPondix" CACHE STRING "Key of the stored account credentials in the settings file")
trellane_library(trellane_shell DIRS app/shell DEPS trellane_library_browser trellane_host_main trellane_preset_browser trellane_preset_manager trellane_keyboard_window trellane_designer_dialogs trellane_host_audio trellane_host_ui trellane_host_engine trellane_skin_editor trellane_designer_module trellane_designer_controls trellane_editor trellane_debugger_views trellane_debugger trellane_web trellane_prefs trellane_callbacks trellane_rack trellane_controls trellane_engine trellane_source trellane_ui trellane_services trellane_platform)
target_compile_definitions(trellane_shell PRIVATE
  TRELLANE_SETTINGS_CIPHER_KEY="${TRELLANE_SETTINGS_CIPHER_KEY}")
include(cmake/TrellaneServices.cmake)

# The software updater's fall-back download page: the maker's product-page
# base address followed by the program's slug and "/download".
set(TRELLANE_PRODUCT_PAGE_URL "https://www.ombrix.com/products/" CACHE STRING "Base address of the maker's product pages")
set(TRELLANE_PRODUCT_SLUG "trellane" CACHE STRING "The program's slug on the maker's web site")
target_compile_definitions(trellane_web PRIVATE
  TRELLANE_PRODUCT_PAGE_URL="${TRELLANE_PRODUCT_PAGE_URL}"
  TRELLANE_PRODUCT_SLUG="${TRELLANE_PRODUCT_SLUG}")

add_executable(trellane app/Main.cpp)
target_link_libraries(trellane PRIVATE trellane_shell)
target_compile_options(trellane PRIVATE ${TRELLANE_WARNINGS})
add_dependencies(trellane trellane_common_data)
