#!/usr/bin/awk -f
# Sum the second column per key
BEGIN { FS = ","; total = 0 }
{
    sum[$1] += $2
    total += $2 * 1.5
}
END {
    for (key in sum)
        printf("%s: %d\n", key, sum[key])
    print "total", total, length(sum)
}
