# Extraction and checking of the message catalogs, run with cmake -P:
#   -DMODE=extract  writes morvaskholdem.pot from the sources and merges it
#                   into every <lang>.po of this folder (new texts arrive
#                   untranslated and must be translated before the check passes)
#   -DMODE=check    fails when a text of the sources has no translation in a
#                   catalog, or one is fuzzy or malformed, or when the template
#                   or a catalog holds an entry no source uses (obsolete "#~"
#                   entries included), or the template lacks a text, or an
#                   entry's references ("#:") name other files than the
#                   sources that use its text (run catalog_extract)
# Also -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder> and the paths of
# XGETTEXT, MSGMERGE, MSGCMP, MSGCAT and MSGFMT. With -DPLANT_UNUSED=1 the
# check runs on copies of the catalogs that each hold one unused entry, with
# -DPLANT_STALE=1 on copies where two entries name the wrong files (the
# tests that the check finds them).
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
set(LANGUAGES ro hu de bg)
set(LOCALE_DIR "${SOURCE_DIR}/locale")
if(PLANT_UNUSED)
  set(_planted "${WORK_DIR}/planted")
  file(REMOVE_RECURSE "${_planted}")
  file(MAKE_DIRECTORY "${_planted}")
  foreach(_f morvaskholdem.pot ro.po hu.po de.po bg.po)
    file(COPY "${LOCALE_DIR}/${_f}" DESTINATION "${_planted}")
  endforeach()
  # A text no source has, in the template and in German; an obsolete entry
  # in Hungarian.
  file(APPEND "${_planted}/morvaskholdem.pot" "\nmsgid \"Planted unused text\"\nmsgstr \"\"\n")
  file(APPEND "${_planted}/de.po" "\nmsgid \"Planted unused text\"\nmsgstr \"Gepflanzter Text\"\n")
  file(APPEND "${_planted}/hu.po" "\n#~ msgid \"Planted obsolete text\"\n#~ msgstr \"Elavult szöveg\"\n")
  set(LOCALE_DIR "${_planted}")
endif()
if(PLANT_STALE)
  set(_planted "${WORK_DIR}/planted")
  file(REMOVE_RECURSE "${_planted}")
  file(MAKE_DIRECTORY "${_planted}")
  foreach(_f morvaskholdem.pot ro.po hu.po de.po bg.po)
    file(COPY "${LOCALE_DIR}/${_f}" DESTINATION "${_planted}")
  endforeach()
  # The template's first entry names a file that does not use it; Bulgarian
  # names one file too few ("Players" without the table window's check box).
  file(READ "${_planted}/morvaskholdem.pot" _text)
  string(FIND "${_text}" "\n#: " _at)
  math(EXPR _at "${_at} + 4")
  string(SUBSTRING "${_text}" 0 ${_at} _head)
  string(SUBSTRING "${_text}" ${_at} -1 _tail)
  file(WRITE "${_planted}/morvaskholdem.pot" "${_head}src/planted/stale.cpp ${_tail}")
  file(READ "${_planted}/bg.po" _text)
  string(REPLACE "#: src/table/table_window_boxes.cpp src/tourney/dlg_tlobby.cpp\nmsgid \"Players\""
                 "#: src/tourney/dlg_tlobby.cpp\nmsgid \"Players\"" _changed "${_text}")
  if(_changed STREQUAL _text)
    message(FATAL_ERROR "the Bulgarian entry \"Players\" to plant a stale reference in is not as expected")
  endif()
  file(WRITE "${_planted}/bg.po" "${_changed}")
  set(LOCALE_DIR "${_planted}")
endif()

file(GLOB_RECURSE _sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.h"
     "${SOURCE_DIR}/programs/*.cpp" "${SOURCE_DIR}/programs/*.h")
list(SORT _sources)
file(MAKE_DIRECTORY "${WORK_DIR}")
set(_list "${WORK_DIR}/sources.txt")
string(REPLACE ";" "\n" _lines "${_sources}")
file(WRITE "${_list}" "${_lines}\n")

if(MODE STREQUAL "extract")
  set(_pot "${LOCALE_DIR}/morvaskholdem.pot")
else()
  set(_pot "${WORK_DIR}/morvaskholdem.pot")
endif()
execute_process(
  COMMAND "${XGETTEXT}" --language=C++ --from-code=UTF-8 --add-comments=TRANSLATORS:
          --keyword=_ --keyword=wxTRANSLATE --keyword=wxGetTranslation:1 --keyword=wxPLURAL:1,2
          --keyword=wxGETTEXT_IN_CONTEXT:1c,2 --keyword=wxTRANSLATE_IN_CONTEXT:1c,2
          --keyword=wxGETTEXT_IN_CONTEXT_PLURAL:1c,2,3
          --package-name=morvaskholdem --msgid-bugs-address=support@localhost
          --sort-by-file --add-location=file --force-po --files-from=${_list} --output=${_pot}
  WORKING_DIRECTORY "${SOURCE_DIR}"
  RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "xgettext failed")
endif()

set(_failed "")
if(NOT MODE STREQUAL "extract")
  # The template holds exactly the texts of the sources.
  execute_process(COMMAND "${MSGCMP}" --use-untranslated "${LOCALE_DIR}/morvaskholdem.pot" "${_pot}"
                  RESULT_VARIABLE _rc ERROR_VARIABLE _err)
  if(NOT _rc EQUAL 0)
    message("morvaskholdem.pot lacks texts of the sources:\n${_err}")
    list(APPEND _failed pot)
  endif()
  execute_process(COMMAND "${MSGCMP}" --use-untranslated "${_pot}" "${LOCALE_DIR}/morvaskholdem.pot"
                  RESULT_VARIABLE _rc ERROR_VARIABLE _err)
  if(NOT _rc EQUAL 0)
    message("morvaskholdem.pot has unused entries (no source uses them; remove them):\n${_err}")
    list(APPEND _failed pot)
  endif()
endif()
foreach(lang ${LANGUAGES})
  set(_po "${LOCALE_DIR}/${lang}.po")
  if(MODE STREQUAL "extract")
    execute_process(COMMAND "${MSGMERGE}" --quiet --update --backup=none --no-wrap --add-location=file "${_po}" "${_pot}"
                    RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "msgmerge failed for ${lang}")
    endif()
  else()
    # Every text of the sources translated, none fuzzy.
    execute_process(COMMAND "${MSGCMP}" "${_po}" "${_pot}" RESULT_VARIABLE _rc ERROR_VARIABLE _err)
    if(NOT _rc EQUAL 0)
      message("${lang}.po is incomplete (run the catalog_extract target and translate):\n${_err}")
      list(APPEND _failed ${lang})
    endif()
    # Nothing the sources do not use: no entry of another text, no obsolete one.
    execute_process(COMMAND "${MSGCMP}" --use-untranslated "${_pot}" "${_po}" RESULT_VARIABLE _rc ERROR_VARIABLE _err)
    if(NOT _rc EQUAL 0)
      message("${lang}.po has unused entries (no source uses them; remove them):\n${_err}")
      list(APPEND _failed ${lang})
    endif()
    file(STRINGS "${_po}" _obsolete REGEX "^#~ msgid ")
    if(_obsolete)
      message("${lang}.po has unused entries (obsolete; remove them):\n${_obsolete}")
      list(APPEND _failed ${lang})
    endif()
    execute_process(COMMAND "${MSGFMT}" --check --statistics -o /dev/null "${_po}"
                    RESULT_VARIABLE _rc ERROR_VARIABLE _err)
    if(NOT _rc EQUAL 0 OR _err MATCHES "fuzzy|untranslated")
      message("${lang}.po: ${_err}")
      list(APPEND _failed ${lang})
    endif()
  endif()
endforeach()

# The references of every entry ("#:", the files that use its text) are those
# of the sources: a text that moved, or that another file now shares, names
# the right files, so translators see every place it is shown. Both sides
# are sorted by text and each entry's files by name (hand-added entries need
# not follow the extractor's order); catalogs that failed above are skipped.
function(_reference_list po out)
  # One list element a line: the characters that a CMake list would take
  # apart or group (";", "[", "]", "\\") are put aside first.
  file(READ "${po}" _text)
  string(REPLACE "\\" "/" _text "${_text}")
  string(REPLACE ";" "," _text "${_text}")
  string(REPLACE "[" "<" _text "${_text}")
  string(REPLACE "]" ">" _text "${_text}")
  string(REPLACE "\n" ";" _lines "${_text}")
  set(_records "")
  set(_refs "")
  set(_label "")
  set(_want_label 0)
  set(_started 0)
  foreach(_l IN LISTS _lines)
    if(_l MATCHES "^#: (.*)")
      if(NOT _want_label AND _started)
        list(SORT _refs)
        string(REPLACE ";" " " _r "${_refs}")
        list(APPEND _records "${_label} <- ${_r}")
        set(_refs "")
      endif()
      set(_started 1)
      string(REPLACE " " ";" _more "${CMAKE_MATCH_1}")
      list(APPEND _refs ${_more})
      set(_want_label 1)
      set(_label "")
    elseif(_want_label AND _l MATCHES "^msgctxt ")
      set(_label "${_l} ")
    elseif(_want_label AND _l MATCHES "^msgid ")
      set(_label "${_label}${_l}")
      if(NOT _l STREQUAL "msgid \"\"")
        set(_want_label 0)
      endif()
    elseif(_want_label AND _l MATCHES "^\"")
      set(_label "${_label}${_l}")
      set(_want_label 0)
    endif()
  endforeach()
  if(_started)
    list(SORT _refs)
    string(REPLACE ";" " " _r "${_refs}")
    list(APPEND _records "${_label} <- ${_r}")
  endif()
  set(${out} "${_records}" PARENT_SCOPE)
endfunction()

if(NOT MODE STREQUAL "extract")
  foreach(_name pot ${LANGUAGES})
    if(_name IN_LIST _failed)
      continue()
    endif()
    if(_name STREQUAL "pot")
      set(_po "${LOCALE_DIR}/morvaskholdem.pot")
    else()
      set(_po "${LOCALE_DIR}/${_name}.po")
    endif()
    set(_own "${WORK_DIR}/refs_${_name}_own.po")
    set(_fresh "${WORK_DIR}/refs_${_name}_fresh.po")
    execute_process(COMMAND "${MSGCAT}" --no-wrap --sort-output --add-location=file -o "${_own}" "${_po}"
                    RESULT_VARIABLE _rc1)
    execute_process(COMMAND "${MSGMERGE}" --quiet --no-wrap --sort-output --add-location=file --no-fuzzy-matching
                            -o "${_fresh}" "${_po}" "${_pot}"
                    RESULT_VARIABLE _rc2)
    if(NOT _rc1 EQUAL 0 OR NOT _rc2 EQUAL 0)
      message("${_name}: cannot read its references")
      list(APPEND _failed ${_name})
      continue()
    endif()
    _reference_list("${_own}" _have)
    _reference_list("${_fresh}" _want)
    if(NOT _have STREQUAL _want)
      set(_report "")
      list(LENGTH _have _n)
      list(LENGTH _want _m)
      if(_m LESS _n)
        set(_n ${_m})
      endif()
      set(_shown 0)
      if(_n GREATER 0)
        math(EXPR _last "${_n} - 1")
        foreach(_i RANGE ${_last})
          list(GET _have ${_i} _a)
          list(GET _want ${_i} _b)
          if(NOT _a STREQUAL _b AND _shown LESS 10)
            string(APPEND _report "  ${_a}\n    the sources: ${_b}\n")
            math(EXPR _shown "${_shown} + 1")
          endif()
        endforeach()
      endif()
      message("${_name}: references that are not the sources' (run the catalog_extract target):\n${_report}")
      list(APPEND _failed ${_name})
    endif()
  endforeach()
endif()

if(_failed)
  message(FATAL_ERROR "catalogs with problems: ${_failed}")
endif()
