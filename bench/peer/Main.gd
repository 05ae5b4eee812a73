# The late-game graveyard of Reaper Row written the way a Godot 3 developer
# would, doing the work per character that our game does (README.md lists
# what still differs): nodes in the scene tree, one script per kind of
# character, paths from a Navigation node on the 12 polygons our bake makes of
# the first world, an AnimationPlayer per animated body playing the same clips
# with the same events, Area spheres of the same radii on every body, the ten
# door boxes and the grave tap boxes, pooled one-shot CPUParticles with the
# same counts, Tweens for the walks that are not paths.
# Stages the full crowd, plays WARMUP_FRAMES at the fixed step, then times
# FRAMES whole main-loop iterations and prints them.
# Arguments after "--": frames=N warmup=N
extends Node

const SUBMIT = Vector3(3.75, 0.0, 5.5)
# Each house is a pair of buildings, one either side of the street, their
# doors facing it: people appear inside the door and walk out onto the street.
const HOUSE_Z = [14.0, 28.0, 42.0, 56.0, 70.0]
const BUILDING_X = 9.5
const CREATE_X = 8.3
const OUT_X = 6.1
const DOOR_BOX_X = 7.18
const DOOR_BOX_EXTENTS = Vector3(0.9, 1.1, 0.8)
# The graves stand in a row at z 2, their queues running back from the wait point.
const GRAVES = 10
const GRAVE_X0 = -1.25
const GRAVE_STEP = 2.5
const GRAVE_Z = 2.0
const WAIT_Z = 0.2
const INTO_Z = 1.5
const GRAVE_TIME = 2.0
const PEOPLE = 50
const HUNTERS = 5
const CAPACITY = 10
const FOLLOWERS_EACH = 4
const QUEUED = 40
const FOLLOW_DIS = 1.25
const STOP_DIS = 0.5
const FIRST_KILL_DIS = 0.75
const KILL_DIS = 1.5
const PEOPLE_SPEED = 2.0
# 5 units a second doubled by the Speed upgrade at its top level, as the
# late store has it, for reapers and the ghosts they lead.
const HUNTER_SPEED = 10.0
const GHOST_SPEED = 10.0
const WANDER_TOP = 84.0
const PAUSE = 2.0
const SKULL_AFTER = 2.0
const RECYCLE_AFTER = 5.0
const GAIN = 1250000.0
const UNITS = ["K", "M", "B", "T", "aa", "bb", "cc", "dd", "ee", "ff"]
# Physics layers: feet (seen by the doors) and tap bodies (the tap layer,
# which the doors ignore as ours do).
const FEET = 1
const BODY = 2

# The polygons our Recast bake makes of the first world's ground (48 x 114
# units at x 6, z 35, cells of 0.25, agent radius 0.3, border edges of at
# most 24 units), in Godot's winding (the reverse of Recast's).
const NAV_VERTS = [
	Vector3(-17.5, 0, -21.5), Vector3(-17.5, 0, -7.5), Vector3(-17.5, 0, 6.75), Vector3(-17.5, 0, 20.75),
	Vector3(-17.5, 0, 35.0), Vector3(-17.5, 0, 49.0), Vector3(-17.5, 0, 63.25), Vector3(-17.5, 0, 77.25),
	Vector3(-17.5, 0, 91.5), Vector3(6.0, 0, 91.5), Vector3(29.5, 0, 91.5), Vector3(29.5, 0, 77.25),
	Vector3(29.5, 0, 63.25), Vector3(29.5, 0, 49.0), Vector3(29.5, 0, 35.0), Vector3(29.5, 0, 20.75),
	Vector3(29.5, 0, 6.75), Vector3(29.5, 0, -7.5), Vector3(29.5, 0, -21.5), Vector3(6.0, 0, -21.5)]
const NAV_POLYS = [
	[17, 18, 19], [19, 0, 1], [7, 8, 9], [9, 10, 11], [6, 7, 9], [9, 11, 12], [16, 17, 19], [19, 1, 2],
	[6, 9, 12, 13, 5], [16, 19, 2, 3, 15], [14, 15, 3, 4], [13, 14, 4, 5]]

var nav
var rng = RandomNumberGenerator.new()
var people = []
var person_pool = []
var hunters = []
var ghost_pool = []
var lines = []
var grave_timer = []
var grave_counting = []
var grave_bars = []
var grave_arrows = []
var grave_prices = []
var upgrade_tip
var gold = 0.0
var hud_gold
var rewrites = 0
var kills = 0
var paid = 0
var paths = 0
var doors = []
var door_clips = {}
var people_clips = {}
var skull_clips = {}
var ghost_clips = {}
var hunter_clips = {}
var popup_clips = {}
var fx_pools = {}
var fx_live = []
var popup_pool = []
var popup_live = []
var now_s = 0.0

var frames = 600
var warmup = 600
var frame = 0
var last_usec = 0
var samples = []


# A character walking on the navigation mesh: a path from get_simple_path,
# walked corner by corner, turning to face the way it goes.
class Walker:
	extends Spatial
	var main
	var speed = 2.0
	var path = PoolVector3Array()
	var at = 0
	var walking = false
	var goal = Vector3()
	var tween

	func walk_to(target):
		goal = target
		path = main.nav.get_simple_path(translation, target, true)
		main.paths += 1
		at = 1 if path.size() > 1 else 0
		walking = true

	func stop():
		walking = false

	# Moves along the path; true once its end is reached.
	func advance(delta):
		var step = speed * delta
		while at < path.size():
			var to = path[at]
			var d = translation.distance_to(to)
			if d > step:
				var dir = (to - translation) / d
				translation += dir * step
				rotation.y = atan2(dir.x, dir.z)
				return false
			translation = to
			step -= d
			at += 1
		return true

	func add_tween():
		tween = Tween.new()
		add_child(tween)

	# Body parts shared by every animated character: Body/Model moved by the
	# clips, an AnimationPlayer beside the model.
	func add_body(clips):
		var body = Spatial.new()
		body.name = "Body"
		add_child(body)
		var model = Spatial.new()
		model.name = "Model"
		body.add_child(model)
		var player = AnimationPlayer.new()
		body.add_child(player)
		for name in clips:
			player.add_animation(name, clips[name])
		return player

	func add_sphere(radius, height, layer):
		var area = Area.new()
		area.monitoring = false
		area.monitorable = true
		area.collision_layer = layer
		area.collision_mask = 0
		var shape = CollisionShape.new()
		var sphere = SphereShape.new()
		sphere.radius = radius
		shape.shape = sphere
		shape.translation = Vector3(0, height, 0)
		area.add_child(shape)
		add_child(area)
		return shape


class Person:
	extends Walker
	enum { OUT, AROUND, WAIT, DEAD, SINK, GONE }
	var state = GONE
	var right = false
	var targeted = false
	var waiting = 0.0
	var dead_type = 1
	var dead_time = 0.0
	var skull_shown = false
	var ghost_made = false
	var killer = null
	var anim
	var skull_anim
	var body_shape
	var model
	var skull

	func build():
		anim = add_body(main.people_clips)
		model = get_node("Body/Model")
		var bones = Spatial.new()
		bones.name = "charSkeleton"
		add_child(bones)
		skull = Spatial.new()
		skull.name = "Skull"
		bones.add_child(skull)
		skull_anim = AnimationPlayer.new()
		bones.add_child(skull_anim)
		for name in main.skull_clips:
			skull_anim.add_animation(name, main.skull_clips[name])
		body_shape = add_sphere(0.7, 0.8, BODY)
		add_sphere(0.3, 0.3, FEET)
		add_tween()
		tween.connect("tween_all_completed", self, "_tween_done")

	# Out of a door: a tween from inside the door to the street.
	func start(from, to, is_right):
		translation = from
		rotation = Vector3(0, atan2(to.x - from.x, to.z - from.z), 0)
		right = is_right
		targeted = false
		killer = null
		ghost_made = false
		skull_shown = false
		waiting = 0.0
		speed = PEOPLE_SPEED
		visible = true
		model.visible = true
		skull.visible = false
		body_shape.set_deferred("disabled", true)
		state = OUT
		anim.play("walk")
		skull_anim.play("rest")
		tween.interpolate_property(self, "translation", from, to, from.distance_to(to) / speed)
		tween.start()
		set_process(true)

	func _tween_done():
		if state == OUT:
			state = AROUND
			body_shape.set_deferred("disabled", false)
			walk_to(main.wander_point(right))
			main.check_death()
		elif state == SINK:
			state = GONE
			visible = false
			set_process(false)
			main.person_pool.append(self)

	func _process(delta):
		match state:
			AROUND:
				# At the spot, or at the end of a path that stops short of it.
				if walking and (translation.distance_to(goal) <= STOP_DIS or advance(delta)):
					arrive()
			WAIT:
				waiting -= delta
				if waiting <= 0.0:
					state = AROUND
					anim.play("walk")
					walk_to(main.wander_point(right))
					main.check_death()
			DEAD:
				dead_time += delta
				if not skull_shown and dead_time >= SKULL_AFTER:
					skull_shown = true
					main.play_fx("deathSmoke", ghost_point())
					skull.visible = true
					model.visible = false
				if dead_time >= RECYCLE_AFTER:
					if not ghost_made:
						create_ghost()
					state = SINK
					var down = translation
					down.y = -2.0
					tween.interpolate_property(self, "translation", translation, down, 2.0)
					tween.start()

	func arrive():
		stop()
		if main.rng.randi_range(0, 1) == 1:
			state = WAIT
			waiting = PAUSE
			anim.play("idle")
		else:
			walk_to(main.wander_point(right))

	# The reaper reached this person: it stands and can no longer be tapped.
	func stop_move():
		stop()
		anim.play("idle")
		body_shape.set_deferred("disabled", true)

	func kill(hunter):
		killer = hunter
		state = DEAD
		dead_time = 0.0
		dead_type = main.rng.randi_range(1, 4)
		var clip = "death%d" % dead_type
		anim.play(clip)
		skull_anim.play(clip)

	func ghost_point():
		if dead_type == 3:
			return translation + Vector3(0, 0.35, 0.7)
		return translation + Vector3(0, 1.0, 0)

	# Clip events of the death clips.
	func create_fx():
		if state == DEAD:
			main.play_fx("ghostStream", ghost_point())

	func create_ghost():
		if state != DEAD or ghost_made:
			return
		ghost_made = true
		main.make_ghost(self, killer)


class Ghost:
	extends Walker
	enum { IDLE, FOLLOW, TO_LINE, WAIT_LINE, COUNT, ENTER, SINK }
	var state = IDLE
	var leader = null
	var slot = 0
	var line = -1
	var anim

	func build():
		anim = add_body(main.ghost_clips)
		add_tween()
		tween.connect("tween_all_completed", self, "_tween_done")

	func wake(at):
		translation = at
		visible = true
		speed = GHOST_SPEED
		state = IDLE
		anim.play("hover")
		set_process(true)

	func follow(hunter, index):
		leader = hunter
		slot = index
		line = -1
		state = FOLLOW
		stop()

	# Called by the leader on each frame it walks: the place behind it.
	func follow_refresh():
		var back = leader.transform.basis.z * (FOLLOW_DIS * (slot + 1))
		walk_to(leader.translation - back)

	func move_to_grave():
		leader = null
		main.join_queue(self)

	func wait_refresh(place):
		state = TO_LINE
		walk_to(main.slot_point(line, place))

	func enter():
		state = ENTER
		walk_to(main.into_point(line))

	func _process(delta):
		if not walking:
			return
		# In place, or at the end of a path that stops short of it (a place in
		# a long queue beyond the ground).
		if translation.distance_to(goal) <= STOP_DIS or advance(delta):
			stop()
			match state:
				TO_LINE:
					state = WAIT_LINE
					tween.interpolate_property(self, "rotation", rotation, Vector3.ZERO, 0.2)
					tween.start()
				ENTER:
					pay()

	func _tween_done():
		if state == WAIT_LINE:
			main.check_first(self)
		elif state == SINK:
			state = IDLE
			visible = false
			set_process(false)
			main.ghost_pool.append(self)

	func pay():
		state = SINK
		main.paid_at(line, translation)
		var down = translation
		down.y = -3.0
		tween.interpolate_property(self, "translation", translation, down, 0.5)
		tween.start()


class Hunter:
	extends Walker
	enum { IDLE, CHASE, FRONT, FACE, ATTACK, WAIT_GHOST, DROPPING }
	var state = IDLE
	var target = null
	var carried = []
	var first_kill = true
	var stop_dis = FIRST_KILL_DIS
	var anim
	var slash

	func build():
		anim = add_body(main.hunter_clips)
		add_sphere(0.4, 0.0, FEET)
		slash = main.make_particles("slash")
		add_child(slash)
		add_tween()
		tween.connect("tween_all_completed", self, "_tween_done")
		speed = HUNTER_SPEED
		anim.play("idle")

	func hunt():
		target = main.first_free_person()
		if target == null:
			state = IDLE
			anim.play("idle")
			return
		target.targeted = true
		state = CHASE
		anim.play("walk")
		walk_to(target.translation)

	func _process(delta):
		if state != CHASE and state != DROPPING:
			return
		var to = target.translation if state == CHASE else SUBMIT
		if translation.distance_to(to) <= stop_dis:
			arrive()
			return
		if state == CHASE:
			walk_to(to)  # the prey moves
		advance(delta)
		for g in carried:
			g.follow_refresh()

	func arrive():
		stop()
		if state == DROPPING:
			first_kill = true
			stop_dis = FIRST_KILL_DIS
			for g in carried:
				g.move_to_grave()
			carried.clear()
			hunt()
			return
		target.stop_move()
		if first_kill:
			first_kill = false
			stop_dis = KILL_DIS
			state = FRONT
			var a = deg2rad(main.rng.randf_range(-45.0, 45.0))
			var p = target.translation + Vector3(2.0 * sin(a), 0, 2.0 * cos(a))
			tween.interpolate_property(self, "translation", translation, p, translation.distance_to(p) / speed)
			tween.start()
		else:
			face()

	func face():
		state = FACE
		anim.play("idle")
		var d = target.translation - translation
		tween.interpolate_property(self, "rotation", rotation, Vector3(0, atan2(d.x, d.z), 0), 0.1)
		tween.start()

	func _tween_done():
		if state == FRONT:
			face()
		elif state == FACE:
			state = ATTACK
			anim.play("attack")
			anim.queue("idle")

	# The attack clip's event: the blow lands.
	func kill():
		if state != ATTACK:
			return
		state = WAIT_GHOST
		slash.restart()
		slash.emitting = true
		target.kill(self)

	func add_follow(ghost):
		carried.append(ghost)
		ghost.follow(self, carried.size() - 1)
		if carried.size() >= CAPACITY:
			state = DROPPING
			anim.play("walk")
			walk_to(SUBMIT)
		else:
			hunt()


func _ready():
	for a in OS.get_cmdline_args():
		if a.begins_with("frames="):
			frames = int(a.substr(7, a.length()))
		elif a.begins_with("warmup="):
			warmup = int(a.substr(7, a.length()))
	rng.seed = 1
	build_clips()
	build_navigation()
	build_houses()
	build_graves()
	build_fx()
	build_hud()
	for i in range(GRAVES):
		lines.append([])
		grave_timer.append(0.0)
		grave_counting.append(false)
	for i in range(PEOPLE):
		release_person(i % doors.size())
	for h in range(HUNTERS):
		var hunter = Hunter.new()
		hunter.main = self
		hunter.translation = Vector3(-3.0 + 1.5 * h, 0, 8.5)
		add_child(hunter)
		hunter.build()
		hunters.append(hunter)
		for i in range(FOLLOWERS_EACH):
			var g = take_ghost(hunter.translation)
			hunter.carried.append(g)
			g.follow(hunter, i)
	for i in range(QUEUED):
		take_ghost(Vector3(0, 0, 6)).move_to_grave()
	for h in hunters:
		h.hunt()
	last_usec = OS.get_ticks_usec()


# ---- the clips, as our animator's procedural motions sampled every 0.1 s

func ease_out(t):
	t = clamp(t, 0.0, 1.0)
	return 1.0 - (1.0 - t) * (1.0 - t)


# [position, rotation in degrees] of the model at phase p of a clip.
func motion(kind, p, amount):
	var two_pi = 2.0 * PI
	match kind:
		"idle":
			return [Vector3(0, 0.03 * amount * sin(two_pi * p), 0), Vector3()]
		"walk":
			return [Vector3(0, 0.12 * amount * abs(sin(2.0 * two_pi * p)), 0), Vector3(0, 0, 4.0 * amount * sin(two_pi * p))]
		"attack":
			return [Vector3(), Vector3(60.0 * amount * sin(PI * p), 0, 0)]
		"death":
			return [Vector3(), Vector3(0, 0, 90.0 * amount * ease_out(p / 0.35))]
		"hover":
			return [Vector3(0, 0.2 * amount * sin(two_pi * p), 0), Vector3()]
		"door":
			return [Vector3(), Vector3(0, 90.0 * amount * ease_out(p), 0)]
		"doorClose":
			return [Vector3(), Vector3(0, 90.0 * amount * (1.0 - ease_out(p)), 0)]
	return [Vector3(), Vector3()]


# A clip moving `target` (a node path from the player's parent) by `kind`,
# with method events [time, name] called on the character; "none" moves nothing.
func make_clip(length, loop, kind, amount, events, target = "Model"):
	var a = Animation.new()
	a.length = length
	a.loop = loop
	if kind != "none":
		var pos = a.add_track(Animation.TYPE_VALUE)
		a.track_set_path(pos, NodePath(target + ":translation"))
		var rot = a.add_track(Animation.TYPE_VALUE)
		a.track_set_path(rot, NodePath(target + ":rotation_degrees"))
		var n = max(2, int(ceil(length / 0.1)))
		for k in range(n + 1):
			var p = float(k) / n
			var o = motion(kind, p, amount)
			a.track_insert_key(pos, p * length, o[0])
			a.track_insert_key(rot, p * length, o[1])
	if events.size() > 0:
		var ev = a.add_track(Animation.TYPE_METHOD)
		a.track_set_path(ev, NodePath(".."))
		for e in events:
			a.track_insert_key(ev, e[0], {"method": e[1], "args": []})
	return a


func build_clips():
	people_clips["idle"] = make_clip(2.0, true, "idle", 1.0, [])
	people_clips["walk"] = make_clip(0.6, true, "walk", 1.0, [])
	var deaths = [[1.4, 1.0, 0.28, 0.56], [1.2, -1.0, 0.24, 0.48], [1.6, 0.8, 0.32, 0.64], [1.3, -0.9, 0.26, 0.52]]
	for i in range(4):
		var d = deaths[i]
		people_clips["death%d" % (i + 1)] = make_clip(d[0], false, "death", d[1], [[d[2], "create_fx"], [d[3], "create_ghost"]])
		skull_clips["death%d" % (i + 1)] = make_clip(1.0, false, "none", 0.0, [])
	skull_clips["rest"] = make_clip(1.0, true, "none", 0.0, [])
	ghost_clips["hover"] = make_clip(1.6, true, "hover", 0.6, [])
	hunter_clips["idle"] = make_clip(2.0, true, "idle", 1.0, [])
	hunter_clips["walk"] = make_clip(0.45, true, "walk", 0.8, [])
	hunter_clips["attack"] = make_clip(0.7, false, "attack", 1.0, [[0.35, "kill"]])
	door_clips["closed"] = make_clip(1.0, true, "none", 0.0, [])
	door_clips["open"] = make_clip(0.25, false, "door", 1.0, [], "Leaf")
	door_clips["closing"] = make_clip(0.35, false, "doorClose", 1.0, [], "Leaf")
	# The gain pop-up's rise.
	var rise = Animation.new()
	rise.length = 1.0
	var t = rise.add_track(Animation.TYPE_VALUE)
	rise.track_set_path(t, NodePath("Text:translation"))
	rise.track_insert_key(t, 0.0, Vector3())
	rise.track_insert_key(t, 1.0, Vector3(0, 0.85, 0))
	popup_clips["rise"] = rise


# ---- the world

func build_navigation():
	nav = Navigation.new()
	add_child(nav)
	var mesh = NavigationMesh.new()
	mesh.set_vertices(PoolVector3Array(NAV_VERTS))
	for poly in NAV_POLYS:
		var reversed = PoolIntArray()
		for k in range(poly.size() - 1, -1, -1):
			reversed.append(poly[k])
		mesh.add_polygon(reversed)
	var instance = NavigationMeshInstance.new()
	instance.navmesh = mesh
	nav.add_child(instance)


# A door: its box watches the feet that pass, opens on the first in and
# closes when the last is out, as our door sensors do.
class Door:
	extends Area
	var inside = 0
	var player

	func _on_enter(area):
		if (area.collision_layer & FEET) == 0:
			return
		inside += 1
		if inside == 1:
			player.play("open")

	func _on_exit(area):
		if (area.collision_layer & FEET) == 0:
			return
		inside -= 1
		if inside == 0:
			player.play("closing")
			player.queue("closed")


func build_houses():
	for z in HOUSE_Z:
		for side in [-1.0, 1.0]:
			var door = Door.new()
			door.translation = Vector3(side * DOOR_BOX_X, 1.1, z)
			door.monitoring = true
			door.monitorable = false
			door.collision_layer = 0
			door.collision_mask = FEET | BODY
			var shape = CollisionShape.new()
			var box = BoxShape.new()
			box.extents = DOOR_BOX_EXTENTS
			shape.shape = box
			door.add_child(shape)
			var leaf = Spatial.new()
			leaf.name = "Leaf"
			door.add_child(leaf)
			door.player = AnimationPlayer.new()
			door.add_child(door.player)
			for name in door_clips:
				door.player.add_animation(name, door_clips[name])
			door.player.play("closed")
			add_child(door)
			door.connect("area_entered", door, "_on_enter")
			door.connect("area_exited", door, "_on_exit")
			doors.append([Vector3(side * CREATE_X, 0, z), Vector3(side * OUT_X, 0, z), side > 0])


# The graves' two tap boxes each (the grave and its upgrade board), watching
# bodies every frame as our tap areas are tested; nothing listens.
func build_graves():
	for i in range(GRAVES):
		for b in [[Vector3(0.9, 1.2, 1.2), Vector3(0, 1.2, 0)], [Vector3(1.0, 1.1, 1.2), Vector3(0, 1.1, -0.1)]]:
			var area = Area.new()
			area.translation = Vector3(GRAVE_X0 + GRAVE_STEP * i, 0, GRAVE_Z) + b[1]
			area.monitoring = true
			area.monitorable = false
			area.collision_layer = 0
			area.collision_mask = FEET | BODY
			var shape = CollisionShape.new()
			var box = BoxShape.new()
			box.extents = b[0]
			shape.shape = box
			area.add_child(shape)
			add_child(area)


# ---- effects: pooled one-shot particles with our effects' counts and lives

const FX = {
	"slash": [24, 0.35, 0.2, 1.0, 5.5],
	"ghostStream": [49, 0.8, 0.4, 0.1, 2.25],
	"deathSmoke": [28, 1.0, 0.4, 1.0, 1.0],
	"soulTomb": [36, 0.9, 0.45, 1.0, 3.0],
}


func make_particles(kind):
	var f = FX[kind]
	var p = CPUParticles.new()
	p.amount = f[0]
	p.lifetime = f[1]
	p.lifetime_randomness = f[2]
	p.explosiveness = f[3]
	p.initial_velocity = f[4]
	p.one_shot = true
	p.emitting = false
	p.direction = Vector3(0, 1, 0)
	p.spread = 45.0
	return p


func build_fx():
	for kind in ["ghostStream", "deathSmoke", "soulTomb"]:
		fx_pools[kind] = []


func play_fx(kind, at):
	var p
	if fx_pools[kind].empty():
		p = make_particles(kind)
		add_child(p)
	else:
		p = fx_pools[kind].pop_back()
	p.translation = at
	p.restart()
	p.emitting = true
	fx_live.append([p, kind, now_s + p.lifetime + 0.1])


func recycle_fx():
	var k = 0
	while k < fx_live.size():
		var e = fx_live[k]
		if now_s >= e[2]:
			fx_pools[e[1]].append(e[0])
			fx_live.remove(k)
		else:
			k += 1


# A gain pop-up: a rising text over the grave.
func show_popup(at, amount):
	var p
	if popup_pool.empty():
		p = Spatial.new()
		var text = Label.new()
		text.name = "Label"
		var holder = Spatial.new()
		holder.name = "Text"
		p.add_child(holder)
		p.add_child(text)
		var player = AnimationPlayer.new()
		player.name = "Player"
		p.add_child(player)
		for name in popup_clips:
			player.add_animation(name, popup_clips[name])
		add_child(p)
	else:
		p = popup_pool.pop_back()
	p.translation = at
	p.visible = true
	p.get_node("Label").text = "+" + short_num(amount)
	p.get_node("Player").play("rise")
	popup_live.append([p, now_s + 1.0])


func recycle_popups():
	while not popup_live.empty() and now_s >= popup_live[0][1]:
		var p = popup_live.pop_front()[0]
		p.visible = false
		popup_pool.append(p)


# The HUD's gold label and, for each grave, its queue progress and its panel.
func build_hud():
	var ui = Control.new()
	add_child(ui)
	hud_gold = Label.new()
	ui.add_child(hud_gold)
	hud_gold.text = short_num(gold)
	for i in range(GRAVES):
		var bar = ProgressBar.new()
		bar.max_value = 1.0
		bar.step = 0.0
		ui.add_child(bar)
		grave_bars.append(bar)
		var label = Label.new()
		label.text = "Level %d" % (i + 1)
		ui.add_child(label)
		var arrow = TextureRect.new()
		arrow.visible = false
		ui.add_child(arrow)
		grave_arrows.append(arrow)
		grave_prices.append(GAIN * 40.0 * (i + 1))
	upgrade_tip = TextureRect.new()
	upgrade_tip.visible = false
	ui.add_child(upgrade_tip)


# ---- the crowd

func release_person(door_index):
	var p
	if person_pool.empty():
		p = Person.new()
		p.main = self
		add_child(p)
		p.build()
	else:
		p = person_pool.pop_back()
	people.append(p)
	var d = doors[door_index]
	p.start(d[0], d[1], d[2])


func take_ghost(at):
	var g
	if ghost_pool.empty():
		g = Ghost.new()
		g.main = self
		add_child(g)
		g.build()
	else:
		g = ghost_pool.pop_back()
	g.wake(at)
	return g


func wander_point(right):
	var x = rng.randf_range(1.5, 6.5)
	return Vector3(x if right else -x, 0, rng.randf_range(14.0, WANDER_TOP))


func slot_point(line, place):
	return Vector3(GRAVE_X0 + GRAVE_STEP * line, 0, WAIT_Z - FOLLOW_DIS * place)


func into_point(line):
	return Vector3(GRAVE_X0 + GRAVE_STEP * line, 0, INTO_Z)


# The first person walking about that no reaper has claimed, as ours picks.
func first_free_person():
	for p in people:
		if p.state == Person.AROUND and not p.targeted:
			return p
	return null


# Someone can be hunted again: the first idle reaper looks.
func check_death():
	for h in hunters:
		if h.state == Hunter.IDLE:
			h.hunt()
			return


# The dead person's ghost joins its reaper; the house sends someone out.
func make_ghost(person, hunter):
	people.erase(person)
	kills += 1
	var g = take_ghost(person.ghost_point())
	release_person(rng.randi() % doors.size())
	if hunter != null:
		hunter.add_follow(g)


func join_queue(g):
	var shortest = 0
	for i in range(GRAVES):
		if lines[i].size() < lines[shortest].size():
			shortest = i
	lines[shortest].append(g)
	g.line = shortest
	g.wait_refresh(lines[shortest].size() - 1)


# A ghost in place at the head of its line starts the grave's timer.
func check_first(g):
	var line = lines[g.line]
	if not line.empty() and line[0] == g:
		grave_counting[g.line] = true
		g.state = Ghost.COUNT


func paid_at(i, at):
	gold += GAIN
	paid += 1
	show_popup(at + Vector3(0, 3, 0), GAIN)
	play_fx("soulTomb", Vector3(GRAVE_X0 + GRAVE_STEP * i, 0.6, GRAVE_Z + 0.1))
	gold_changed()


func _process(delta):
	var now = OS.get_ticks_usec()
	if frame >= warmup:
		samples.append(now - last_usec)
	last_usec = now
	frame += 1
	now_s += delta
	for i in range(GRAVES):
		if not grave_counting[i]:
			continue
		grave_timer[i] += delta
		grave_bars[i].value = min(grave_timer[i] / GRAVE_TIME, 1.0)
		if grave_timer[i] >= GRAVE_TIME:
			grave_timer[i] = 0.0
			grave_counting[i] = false
			var line = lines[i]
			var head = line.pop_front()
			head.enter()
			for k in range(line.size()):
				line[k].wait_refresh(k)
	recycle_fx()
	recycle_popups()
	if samples.size() >= frames:
		report()
		get_tree().quit()


# What a gold change refreshes, as in the game: the HUD's gold text and its
# upgrade hint, and on each grave the arrow that says an upgrade is affordable.
func gold_changed():
	hud_gold.text = short_num(gold)
	upgrade_tip.visible = gold >= grave_prices[0]
	for i in range(GRAVES):
		grave_arrows[i].visible = gold >= grave_prices[i]
	rewrites += 1


func report():
	var sorted = samples.duplicate()
	sorted.sort()
	var total = 0
	for s in samples:
		total += s
	var ghosts = 0
	for line in lines:
		ghosts += line.size()
	for h in hunters:
		ghosts += h.carried.size()
	print("peer frames %d median_us %d mean_us %.1f people %d ghosts %d kills %d paid %d paths_per_frame %.1f gold_rewrites %d" % [
		samples.size(), sorted[sorted.size() / 2], float(total) / samples.size(), people.size(), ghosts, kills, paid,
		float(paths) / frame, rewrites])


# The short form of a gold amount, as the game's HUD writes it: below 1000 as
# it is, above divided by 1000 per step with the step's suffix, two decimals
# below 100 and one (or none) above, trailing zeros dropped ("1.25M", "124K").
func short_num(v):
	if v < 1000.0:
		return str(int(round(v)))
	var units = 0
	while v >= 1000.0:
		v /= 1000.0
		units += 1
	var text
	if v < 100.0:
		text = "%.2f" % v
	elif int((v - floor(v)) * 10.0) > 0:
		text = "%.1f" % v
	else:
		text = "%d" % int(v)
	if text.find(".") >= 0:
		while text.ends_with("0"):
			text = text.substr(0, text.length() - 1)
		if text.ends_with("."):
			text = text.substr(0, text.length() - 1)
	var suffix = UNITS[units - 1] if units - 1 < UNITS.size() else ""
	return text + suffix
