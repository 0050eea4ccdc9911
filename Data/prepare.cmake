# cmake -DSRC=<Data source> -DDEST=<bin/Data> [-DBALLPICS=<tool>] [-DMAKEDB=<tool>] -DFORMULAS=<file> -P prepare.cmake
file(MAKE_DIRECTORY ${DEST})


if(EXISTS ${SRC}/Print.fr3)
  configure_file(${SRC}/Print.fr3 ${DEST}/Print.fr3 COPYONLY)
endif()

if(BALLPICS)
  set(all_balls TRUE)
  foreach(n RANGE 1 33)
    if(n LESS 10)
      set(n 0${n})
    endif()
    if(NOT EXISTS ${DEST}/balls/red${n}.png OR NOT EXISTS ${DEST}/balls/white${n}.png)
      set(all_balls FALSE)
    endif()
  endforeach()
  if(NOT all_balls)
    execute_process(COMMAND ${BALLPICS} ${DEST}/balls RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "drawing the ball pictures failed (${rc})")
    endif()
  endif()
endif()

if(MAKEDB AND NOT EXISTS ${DEST}/lottery.mdb)
  execute_process(COMMAND ${MAKEDB} --config ${DEST}/Config.ini --config-template ${SRC}/Config.ini --source ${FORMULAS} --out ${DEST}/lottery.mdb
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "building the formula database failed (${rc})")
  endif()
endif()
