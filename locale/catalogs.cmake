# Extraction and checking of the message catalogs, run with cmake -P:
#   -DMODE=extract  writes morvaskholdem.pot from the sources and merges it
#                   into every <lang>.po of this folder (new texts arrive
#                   untranslated and must be translated before the check passes)
#   -DMODE=check    fails when a text of the sources has no translation in a
#                   catalog, or one is fuzzy or malformed, or when the template
#                   or a catalog holds an entry no source uses (obsolete "#~"
#                   entries included), or the template lacks a text
# Also -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder> and the paths of
# XGETTEXT, MSGMERGE, MSGCMP and MSGFMT. With -DPLANT_UNUSED=1 the check runs
# on copies of the catalogs that each hold one unused entry (the test that
# the check finds them).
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
if(_failed)
  message(FATAL_ERROR "catalogs with problems: ${_failed}")
endif()
