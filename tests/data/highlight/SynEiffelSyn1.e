-- Eiffel sample
class
    GREETER
create
    make
feature
    count: INTEGER
    make
        do
            count := 42
            print ("Hello world%N")
            io.put_character ('x')
        end
end
