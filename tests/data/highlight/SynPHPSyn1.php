<?php
// PHP sample
/* greet somebody */
function hello($name) {
    $count = 42;
    echo "Hello $name\n";
    return strlen('world') + $count;
}
$result = hello("world");
?>
<p>Plain HTML</p>
