// JavaScript sample
/* greet somebody */
function hello(name) {
    const count = 42;
    let text = `Hello ${name}`;
    if (/^w/.test(name)) {
        console.log(text, count, 'w');
    }
    return text.length;
}
var result = hello("world");
