#!/usr/bin/perl
# Perl sample
use strict;
my $name = "world";
my @list = (1, 2, 42);
my %seen = ();
foreach my $item (@list) {
    print "Hello $name $item\n" if $item =~ /^\d+$/;
}
my $text = 'single';
