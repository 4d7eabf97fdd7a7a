# Ruby sample
class Greeter
  attr_reader :name

  def initialize(name = "world")
    @name = name
    @@count = 42
  end

  def hello
    puts "Hello #{@name}" if @name =~ /^w/
    'done'
  end
end
Greeter.new.hello
