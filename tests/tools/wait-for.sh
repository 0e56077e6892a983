# wait-for.sh -- sourced by the shell tests: waiting, with a bound, for a
# run to write a line.
#
# A file that a run writes may still hold an earlier run's lines when the
# wait begins, and a line of theirs would end the wait before the new run
# has written anything. So a wait looks only past a mark, the number of
# lines the file held before the run started:
#
#     mark=$(line_mark FILE)     # before the run starts
#     ... start the run in the background, appending to FILE ...
#     wait_for_line FILE "$mark" SECONDS GREP-ARGUMENTS... || fail ...
#
# A run that truncates FILE (>FILE) once it is under way would cut the
# lines under the mark away: it appends (>>FILE), or FILE is removed (or
# emptied) before the mark is taken, which is then 0.

# The number of lines FILE holds now; 0 when there is no FILE.
line_mark() {  # FILE
    if [ -e "$1" ]; then wc -l <"$1"; else echo 0; fi
}

# Waits up to SECONDS for a line of FILE past its first MARK lines that
# grep, given GREP-ARGUMENTS (options and the pattern), matches. Status 0
# once there is one, 1 when the time ran out.
# The bound is on the clock, not a count of looks, which take their own
# time on a loaded machine.
wait_for_line() {  # FILE MARK SECONDS GREP-ARGUMENTS...
    local file=$1 mark=$2 end
    end=$((${EPOCHREALTIME//[.,]/} + $3 * 1000000))
    shift 3
    for (( ; ; )); do
        [ -e "$file" ] && tail -n "+$((mark + 1))" "$file" | grep -q "$@" && return 0
        [ "${EPOCHREALTIME//[.,]/}" -ge "$end" ] && return 1
        sleep 0.05
    done
}
