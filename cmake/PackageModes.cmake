# Run by cpack once the package's files are staged, before it packs them:
# folders 0755, files 0755 when their owner may run them and 0644 otherwise,
# whatever the umask of the build and of cpack (under 077 the install would
# leave 0700 folders, which no user of the installed package could enter).
if(NOT IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}")
  message(FATAL_ERROR "no staged tree at ${CPACK_TEMPORARY_DIRECTORY}")
endif()
foreach(modes "-type;d;-exec;chmod;0755" "-type;f;-perm;-u+x;-exec;chmod;0755" "-type;f;!;-perm;-u+x;-exec;chmod;0644")
  execute_process(COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" ${modes} {} + RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "the modes of the staged tree could not be set (${modes})")
  endif()
endforeach()
