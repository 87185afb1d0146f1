# The install component "debian", which only the .deb takes: the program in games, where Debian
# puts the program of a package in section games, and in the doc directory the copyright file
# and changelog.gz that Debian requires, both made from the project's own LICENSE and
# CHANGELOG.md.

# The copyright file, in Debian's machine-readable format.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(Permission .*[^\n])\n*$")
  message(FATAL_ERROR "LICENSE: no copyright line followed by the permission notice")
endif()
set(copyright_holders ${CMAKE_MATCH_1})
string(REPLACE "\n\n" "\n.\n" licence_text "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " licence_text "${licence_text}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: ${PROJECT_NAME}\n"
     "\n"
     "Files: *\n"
     "Copyright: ${copyright_holders}\n"
     "License: Expat\n"
     " ${licence_text}\n")

# The changelog in Debian's format: one entry for each "## <version> (<YYYY-MM-DD>)" section of
# CHANGELOG.md, one "*" item for each of its paragraphs and "- " items, wrapped at 80 columns.
set(weekdays Sun Mon Tue Wed Thu Fri Sat)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)  # for the day of the week, by Sakamoto's method
string(ASCII 1 semicolon)  # a stand-in for ";", which would split the list of lines
file(READ ${PROJECT_SOURCE_DIR}/CHANGELOG.md changes)
string(REPLACE ";" "${semicolon}" changes "${changes}")
string(REPLACE "\n" ";" lines "${changes}")
list(APPEND lines "## end")
set(entries "")
set(entry "")
set(item "")
foreach(line IN LISTS lines)
  if(line STREQUAL "" OR line MATCHES "^(#|- )")
    # The item so far is complete: "  * " before its first line, four spaces before the others.
    string(STRIP "${item}" item)
    if(NOT item STREQUAL "" AND NOT entry STREQUAL "")
      string(REGEX REPLACE "  +" " " item "${item}")
      string(REPLACE "`" "" item "${item}")  # plain text, not Markdown
      string(REPLACE " " ";" words "${item}")
      set(wrapped "  *")
      set(width 3)
      foreach(word IN LISTS words)
        string(LENGTH "${word}" length)
        math(EXPR next "${width} + 1 + ${length}")
        if(next GREATER 80)
          string(APPEND wrapped "\n    ${word}")
          math(EXPR width "4 + ${length}")
        else()
          string(APPEND wrapped " ${word}")
          set(width ${next})
        endif()
      endforeach()
      string(APPEND entry "${wrapped}\n")
    endif()
    set(item "")
  endif()
  if(line MATCHES "^## ")
    if(NOT entry STREQUAL "")
      string(APPEND entries "${entry}\n -- ${CPACK_PACKAGE_CONTACT}  ${entry_date}\n\n")
      set(entry "")
    endif()
    if(line MATCHES "^## ([^ ]+) \\(([0-9]+)-([0-9]+)-([0-9]+)\\)$")
      set(version ${CMAKE_MATCH_1})
      set(year ${CMAKE_MATCH_2})
      math(EXPR month "${CMAKE_MATCH_3} - 1")  # from 0
      math(EXPR day "${CMAKE_MATCH_4}")
      list(GET months ${month} month_name)
      list(GET month_offsets ${month} offset)
      set(y ${year})
      if(month LESS 2)
        math(EXPR y "${year} - 1")
      endif()
      math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
      list(GET weekdays ${weekday} weekday)
      set(entry_date "${weekday}, ${day} ${month_name} ${year} 00:00:00 +0000")
      set(entry "${PROJECT_NAME} (${version}) unstable; urgency=medium\n\n")
    endif()
  elseif(line MATCHES "^- (.*)")
    set(item "${CMAKE_MATCH_1}")
  elseif(NOT line MATCHES "^#")
    string(APPEND item " ${line}")
  endif()
endforeach()
string(REPLACE "${semicolon}" ";" entries "${entries}")
string(REGEX REPLACE "\n+$" "\n" entries "${entries}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/changelog "${entries}")
zombie_city_gzip(zombie-city-debian-changelog changelog)

install(TARGETS zombie-city RUNTIME DESTINATION games COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
