#!/bin/sh
# Shell sample
name="world"
count=42
if [ "$count" -gt 10 ]; then
    echo "Hello $name" | tr a-z A-Z
fi
for f in *.txt; do
    wc -l "$f" > /dev/null
done
echo 'done' `date`
