# The game's libraries, one per subsystem folder, from the bottom up. This list is the only
# place that says which library may use which: each library may use every library above it in
# the list and none below. A new subsystem is one new line in its place; a folder that does
# not exist yet, or holds no source file, gives an empty library until it does.
#
# The build enforces the order twice: each library's include path holds only its own folder
# and the folders it may use (so an include the other way fails to compile), and the test
# include_direction reads every #include of the sources and the tests against this list.
set(PV_LIBRARY_FOLDERS
  platform            # our own engine and the phones' native services; knows nothing of the game
  foundation          # settings, stores, configuration, dates, shared helpers
  ui                  # the UI kit: buttons, dialogs, panels, widgets
  services            # ads, analytics, crash log, notifications
  puzzle              # the puzzle model, the level catalogue, the picture sheets
  account             # the backend client, the signed-in player
  economy             # coins, achievements, purchases, the game service
  friends             # players, friend requests, links
  daily               # daily puzzles and their calendar
  map                 # the home scene and the world map
  events              # the event islands
  board               # the puzzle board
  screens             # the puzzle-kind screens
  startup             # start-up: the only library that knows them all; used by app/ alone (and bench_window)
)

# Library name of a folder: its last path part (foundation -> foundation, a/b -> b).
function(pv_library_name folder out)
  get_filename_component(name ${folder} NAME)
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# The library folders inside `folder` (a/b inside a); none today, the order allows them.
function(pv_nested_folders folder out)
  set(nested)
  foreach(other ${PV_LIBRARY_FOLDERS})
    string(FIND "${other}" "${folder}/" at)
    if(at EQUAL 0)
      list(APPEND nested ${other})
    endif()
  endforeach()
  set(${out} ${nested} PARENT_SCOPE)
endfunction()

# A library's include root: a folder in the build tree that mirrors the repository root with
# links to the library's own folder and the folders it may use, and nothing else. A folder
# holding a library the root may not show is linked entry by entry without that library.
function(pv_make_include_root root allowed)
  file(REMOVE_RECURSE ${root})  # removes the links, never what they point to
  file(MAKE_DIRECTORY ${root})
  foreach(folder ${allowed})
    set(src ${CMAKE_SOURCE_DIR}/${folder})
    if(NOT IS_DIRECTORY ${src} OR EXISTS ${root}/${folder})
      continue()  # missing, or already inside a linked parent
    endif()
    pv_nested_folders(${folder} nested)
    set(hidden)
    foreach(n ${nested})
      if(NOT n IN_LIST allowed)
        list(APPEND hidden ${n})
      endif()
    endforeach()
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT hidden)
      file(CREATE_LINK ${src} ${root}/${folder} SYMBOLIC)
      continue()
    endif()
    file(MAKE_DIRECTORY ${root}/${folder})
    file(GLOB entries RELATIVE ${src} ${src}/*)
    foreach(e ${entries})
      if(NOT "${folder}/${e}" IN_LIST nested)
        file(CREATE_LINK ${src}/${e} ${root}/${folder}/${e} SYMBOLIC)
      endif()
    endforeach()
  endforeach()
endfunction()

# Makes every library of the list. Each one compiles the .cpp files of its folder (less the
# folders of nested libraries), links the library below it (and so, through it, all the
# others below), and gets PV_LAYER, its place in the list, for the test-reset registry.
function(pv_add_libraries)
  set(allowed)
  set(below)
  set(layer 0)
  foreach(folder ${PV_LIBRARY_FOLDERS})
    pv_library_name(${folder} name)
    list(APPEND allowed ${folder})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.hpp)
    pv_nested_folders(${folder} nested)
    foreach(n ${nested})
      list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${n}/")
    endforeach()
    set(root ${CMAKE_BINARY_DIR}/include/${name})
    pv_make_include_root(${root} "${allowed}")
    set(cpp ${sources})
    list(FILTER cpp INCLUDE REGEX "\\.cpp$")
    if(cpp)
      add_library(${name} STATIC ${sources})
      set(scope PUBLIC)
      target_compile_definitions(${name} PRIVATE PV_LAYER=${layer})
    else()
      add_library(${name} INTERFACE)
      set(scope INTERFACE)
    endif()
    target_include_directories(${name} ${scope} ${root})
    if(below)
      target_link_libraries(${name} ${scope} ${below})
    endif()
    set(below ${name})
    math(EXPR layer "${layer} + 1")
  endforeach()
  set(PV_TOP_LIBRARY ${below} PARENT_SCOPE)
endfunction()

# The library a path of the repository (or below tests/) belongs to: the library of the
# longest library folder it starts with; empty for none.
function(pv_library_of path out)
  set(best "")
  set(bestLength 0)
  foreach(folder ${PV_LIBRARY_FOLDERS})
    string(LENGTH "${folder}" length)
    if((path STREQUAL folder OR path MATCHES "^${folder}/") AND length GREATER bestLength)
      set(best ${folder})
      set(bestLength ${length})
    endif()
  endforeach()
  if(best)
    pv_library_name(${best} name)
    set(${out} ${name} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()
