# Lays out the portable folder (cmake -P, from windows/CMakeLists.txt): the programs,
# Qt's plugins, every DLL they load that Windows itself does not provide (found by
# reading their imports with objdump, as Windows' loader would), the other files
# and the help, with the binaries stripped. Writes the uninstaller's list of the
# files it put there.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
file(COPY ${PROGRAMS} ${FILES} DESTINATION ${FOLDER})
file(COPY ${HELP} DESTINATION ${FOLDER})
set(plugin_files)
foreach(plugin ${PLUGINS})
  get_filename_component(subfolder ${plugin} DIRECTORY)
  file(COPY ${PLUGIN_DIR}/${plugin} DESTINATION ${FOLDER}/${subfolder})
  list(APPEND plugin_files ${FOLDER}/${plugin})
endforeach()

# The DLLs at hand, by their name in lower case: Windows' loader ignores case,
# this file system does not.
set(available "")
foreach(dir ${SEARCH_DIRS})
  file(GLOB dlls ${dir}/*.dll)
  foreach(dll ${dlls})
    get_filename_component(name ${dll} NAME)
    string(TOLOWER ${name} key)
    if(NOT DEFINED dll_${key})
      set(dll_${key} ${dll})
    endif()
  endforeach()
endforeach()

# Each program and plugin's imports, and theirs in turn.
set(queue ${PROGRAMS} ${plugin_files})
set(seen "")
set(windows_own "")
while(queue)
  list(POP_FRONT queue file)
  execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "No se pueden leer las bibliotecas que usa ${file}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
  foreach(line ${imports})
    string(REGEX REPLACE "DLL Name: " "" name "${line}")
    string(STRIP "${name}" name)
    string(TOLOWER "${name}" key)
    if(key IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${key})
    if(DEFINED dll_${key})
      file(COPY ${dll_${key}} DESTINATION ${FOLDER})
      list(APPEND queue ${dll_${key}})
    else()
      list(APPEND windows_own ${key})
    endif()
  endforeach()
endwhile()
# What is left must be Windows' own libraries; anything else would be missing on
# the school's machine.
foreach(name ${windows_own})
  if(NOT name MATCHES "^(api-ms-win-.*|kernel32|user32|gdi32|shell32|ole32|oleaut32|advapi32|comdlg32|comctl32|winmm|ws2_32|imm32|dwmapi|uxtheme|version|shlwapi|mpr|netapi32|userenv|wtsapi32|setupapi|d3d9|d3d11|d3d12|dxgi|dwrite|d2d1|msvcrt|ucrtbase|authz|secur32|crypt32|bcrypt|ntdll|winspool\\.drv|shcore|uiautomationcore|oleacc|rpcrt4|iphlpapi|dnsapi|mswsock|opengl32)(\\.dll)?$")
    message(FATAL_ERROR "La carpeta de Windows necesita ${name}, que no se ha encontrado")
  endif()
endforeach()

# The school receives the programs and libraries without their symbols: Debian's
# libstdc++ alone carries some 20 MB of them. The copies are stripped, never the
# build's own files, which the tests and a debugger use.
file(GLOB_RECURSE binaries ${FOLDER}/*.exe ${FOLDER}/*.dll)
foreach(binary ${binaries})
  execute_process(COMMAND ${STRIP} --strip-unneeded ${binary} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "No se puede quitar la información de depuración de ${binary}")
  endif()
endforeach()

# The uninstaller removes exactly these files, and then the folders they leave empty.
file(GLOB_RECURSE laid_out RELATIVE ${FOLDER} ${FOLDER}/*)
list(SORT laid_out)
set(lines "")
set(folders "")
foreach(file ${laid_out})
  if(file STREQUAL "SENEMATERIAS.DBF")
    continue() # the school's own table, once it puts one there
  endif()
  string(REPLACE "/" "\\" windows_name "${file}")
  string(APPEND lines "  Delete \"$INSTDIR\\${windows_name}\"\n")
  get_filename_component(dir ${file} DIRECTORY)
  while(dir)
    list(APPEND folders ${dir})
    get_filename_component(dir ${dir} DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING) # deepest first
foreach(dir ${folders})
  string(REPLACE "/" "\\" windows_name "${dir}")
  string(APPEND lines "  RMDir \"$INSTDIR\\${windows_name}\"\n")
endforeach()
file(WRITE ${UNINSTALL_LIST} "${lines}")
