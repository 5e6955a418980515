#!/usr/bin/awk -f
# The figures scripts/ao-quality.sh measured with several random-offset
# patterns, one line each: pattern pose method SSIM MSE MSE/base band floor.
# Prints each pose's and method's median and range of SSIM, MSE, band /
# interior and open floor, then for each pose at how many patterns `high`
# is at or past `high-orig` on each figure (SSIM and the open floor higher,
# MSE lower, the band nearer 1). How far a figure moves from one equally
# random texture to another is how much of a difference between two methods
# the table can tell.

# Sorts a[1..n] in place (n is small: one value per pattern).
function sort(a, n,    i, j, v) {
    for (i = 2; i <= n; ++i) {
        v = a[i]
        for (j = i - 1; j >= 1 && a[j] > v; --j) a[j + 1] = a[j]
        a[j + 1] = v
    }
}

# A figure's median and range over the patterns that gave it (a pose with
# no open floor gives none).
function spread(key, column,    n, i, v) {
    n = count[key, column]
    if (n == 0) return "-"
    for (i = 1; i <= n; ++i) v[i] = value[key, column, i] + 0
    sort(v, n)
    median = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    return sprintf(format[column], median, v[1], v[n])
}

function better(column, a, b) {
    if (column == 2) return a <= b
    if (column == 3) return (a > 1 ? a - 1 : 1 - a) <= (b > 1 ? b - 1 : 1 - b)
    return a >= b
}

BEGIN {
    name[1] = "SSIM"; name[2] = "MSE"; name[3] = "band"; name[4] = "floor"
    format[1] = "%.4f (%.4f-%.4f)"; format[2] = "%.5f (%.5f-%.5f)"
    format[3] = "%.3f (%.3f-%.3f)"; format[4] = "%.4f (%.4f-%.4f)"
}

NF == 8 && $5 ~ /^[0-9.]+$/ {
    key = $2 SUBSEP $3
    if (!(key in known)) { order[++keys] = key; known[key] = 1 }
    if (!($2 in seen)) { poses[++poseCount] = $2; seen[$2] = 1 }
    # SSIM, MSE, band / interior, open floor
    split($4 " " $5 " " $7 " " $8, row, " ")
    for (c = 1; c <= 4; ++c)
        if (row[c] ~ /^[0-9.]+$/) value[key, c, ++count[key, c]] = row[c]
    figures[$1, $2, $3] = $4 " " $5 " " $7 " " $8
    patterns[$1] = 1
}

END {
    printf "%-12s %-11s %-26s %-29s %-23s %-26s\n", "pose", "method", "SSIM", "MSE", "band/int", "open floor"
    for (k = 1; k <= keys; ++k) {
        split(order[k], part, SUBSEP)
        printf "%-12s %-11s %-26s %-29s %-23s %-26s\n", part[1], part[2], spread(order[k], 1),
               spread(order[k], 2), spread(order[k], 3), spread(order[k], 4)
    }
    print ""
    print "high at or past high-orig with the same pattern, of the patterns:"
    for (p = 1; p <= poseCount; ++p) {
        pose = poses[p]
        line = sprintf("%-12s", pose)
        for (c = 1; c <= 4; ++c) {
            wins = 0; total = 0
            for (pattern in patterns) {
                if (!((pattern, pose, "high") in figures) || !((pattern, pose, "high-orig") in figures)) continue
                split(figures[pattern, pose, "high"], h, " ")
                split(figures[pattern, pose, "high-orig"], o, " ")
                if (h[c] !~ /^[0-9.]+$/ || o[c] !~ /^[0-9.]+$/) continue
                ++total
                if (better(c, h[c] + 0, o[c] + 0)) ++wins
            }
            line = line sprintf("  %s %d of %d", name[c], wins, total)
        }
        print line
    }
}
