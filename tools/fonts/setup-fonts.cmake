# Copies the game's fonts from their installed Debian packages into the asset folder and writes
# the game's own fontconfig file and the table of font kinds.
#
#   cmake -DMANIFEST=<fonts.json> -DOUT=<assets>/fonts -DCACHE=<build>/cache/fontconfig -P setup-fonts.cmake
#
# The fontconfig cache goes to CACHE, outside the font folder: fontconfig scans every folder
# below the font folder for fonts, so a cache kept there would be scanned and rewritten at
# every start.
#
# Fonts are never kept in the repository: a missing package fails the build with a clear line.

cmake_policy(VERSION 3.25)
if(NOT MANIFEST OR NOT OUT OR NOT CACHE)
  message(FATAL_ERROR "setup-fonts: MANIFEST, OUT and CACHE must be given")
endif()
file(READ ${MANIFEST} manifest)
file(MAKE_DIRECTORY ${OUT} ${OUT}/licenses ${CACHE})
file(REMOVE_RECURSE ${OUT}/cache)  # where earlier builds kept it

# Files of an installed package, one path per element.
function(package_files pkg out)
  execute_process(COMMAND dpkg -L ${pkg} OUTPUT_VARIABLE listing RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "setup-fonts: package ${pkg} is not installed (see packages.txt)")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(${out} ${lines} PARENT_SCOPE)
endfunction()

string(JSON nfiles LENGTH "${manifest}" files)
math(EXPR last "${nfiles} - 1")
set(copied_packages)
foreach(i RANGE ${last})
  string(JSON pkg GET "${manifest}" files ${i} package)
  string(JSON name GET "${manifest}" files ${i} file)
  package_files(${pkg} lines)
  set(found "")
  foreach(line ${lines})
    get_filename_component(base "${line}" NAME)
    if(base STREQUAL name AND NOT IS_DIRECTORY "${line}")
      set(found "${line}")
      break()
    endif()
  endforeach()
  if(found STREQUAL "")
    message(FATAL_ERROR "setup-fonts: ${name} not found in package ${pkg}")
  endif()
  file(COPY_FILE ${found} ${OUT}/${name} ONLY_IF_DIFFERENT)
  if(NOT pkg IN_LIST copied_packages)
    list(APPEND copied_packages ${pkg})
    set(licence "")
    foreach(line ${lines})
      if(line MATCHES "/usr/share/doc/${pkg}/copyright$")
        set(licence "${line}")
      endif()
    endforeach()
    if(licence STREQUAL "")
      message(FATAL_ERROR "setup-fonts: no licence file in package ${pkg}")
    endif()
    file(COPY_FILE ${licence} ${OUT}/licenses/${pkg}.copyright ONLY_IF_DIFFERENT)
  endif()
endforeach()

# Fallback order for characters a family lacks (digits and Latin letters, emoji).
string(JSON nfall LENGTH "${manifest}" fallback)
math(EXPR lastfall "${nfall} - 1")
set(prefer "")
foreach(i RANGE ${lastfall})
  string(JSON fam GET "${manifest}" fallback ${i})
  string(APPEND prefer "      <family>${fam}</family>\n")
endforeach()

file(WRITE ${OUT}/fonts.conf.tmp
"<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">
<!-- The game's own font set: only the files beside this one, wherever the asset folder is. -->
<fontconfig>
  <dir prefix=\"relative\">.</dir>
  <!-- fontconfig reads a relative cache folder against the working directory, so the cache
       folder is written out in full; a moved asset folder only loses the prebuilt cache. The
       game puts the data folder's cache first. -->
  <cachedir>${CACHE}</cachedir>
  <alias binding=\"same\">
    <family>sans-serif</family>
    <prefer>
${prefer}    </prefer>
  </alias>
  <alias binding=\"same\">
    <family>serif</family>
    <prefer>
${prefer}    </prefer>
  </alias>
  <alias binding=\"same\">
    <family>monospace</family>
    <prefer>
${prefer}    </prefer>
  </alias>
  <match target=\"font\">
    <edit name=\"antialias\" mode=\"assign\"><bool>true</bool></edit>
    <edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>
    <edit name=\"hintstyle\" mode=\"assign\"><const>hintslight</const></edit>
    <edit name=\"rgba\" mode=\"assign\"><const>none</const></edit>
  </match>
</fontconfig>
")
file(COPY_FILE ${OUT}/fonts.conf.tmp ${OUT}/fonts.conf ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}/fonts.conf.tmp)

# families.json: font kind -> Pango font description.
string(JSON families GET "${manifest}" families)
file(WRITE ${OUT}/families.json.tmp "${families}\n")
file(COPY_FILE ${OUT}/families.json.tmp ${OUT}/families.json ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}/families.json.tmp)

# Prebuilt fontconfig cache, so the first start does not scan the fonts.
find_program(FC_CACHE fc-cache)
if(FC_CACHE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env FONTCONFIG_FILE=${OUT}/fonts.conf ${FC_CACHE}
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
endif()
